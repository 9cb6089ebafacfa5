/*
 * Hands the process arguments to consoleEntry and exits with its result.
 */
#include "console/app/console_entry.h"

int main(int argc, char** argv)
{
    return quorvel::consoleEntry(argc, argv);
}
