#include "platform/desktop/hotkeys.h"
