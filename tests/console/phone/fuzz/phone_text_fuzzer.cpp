// Feeds arbitrary bytes to the phone message dispatcher (a second message
// arriving in the middle of a split) and to the marker-text operations with
// every option, checking what must hold for any input.
#include "console/phone/call_stats.h"
#include "console/phone/marker_text.h"
#include "console/phone/phone_message_dispatcher.h"
#include "platform/desktop/message_boxes.h"
#include "platform/text/text_convert.h"
#include "platform/text/text_edit.h"
#include "platform/text/text_search.h"

#include <cmath>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace quorvel;

namespace {

// Counts the boxes and drops the callback passed with them, so no follow-up action runs.
class CountingBoxes final : public MessageBoxes {
public:
    void show(const QString&, const QString&, Icon, std::function<void()>) override { ++m_shown; }
    int m_shown = 0;
};

// Aborts in every build, unlike assert, which NDEBUG removes; the fuzzer reports the abort as a
// crash and keeps the input.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Drops zero bytes, so a zero byte found later in a result must have come from the operation
// itself.
Text textOf(const std::string& s)
{
    QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    bytes.replace('\0', "");
    return Text(bytes);
}

bool hasZero(const Text& t)
{
    return t.bytes().contains('\0');
}

// Delivers both messages exactly once. The second arrives from inside the count of the first if
// the stats callback runs, and otherwise after it.
void fuzzDispatcher(const QByteArray& first, const QByteArray& second)
{
    CountingBoxes boxes;
    // The stats callback needs the dispatcher and the dispatcher needs the stats, so the pointer
    // is filled in once both exist and before any data is fed.
    PhoneMessageDispatcher* dispatcher = nullptr;
    bool fed = false;
    CallStats stats([] { return QDate(2019, 10, 8); }, boxes,
                    [&] {
                        // The flag is set before the nested call, because that call can reach this
                        // callback again and would otherwise recurse without end.
                        if (!fed) {
                            fed = true;
                            dispatcher->onPhoneData(second);
                        }
                    });
    int resumes = 0;
    PhoneMessageDispatcher d(stats, [&] { ++resumes; });
    dispatcher = &d;
    d.onPhoneData(first);
    if (!fed)
        d.onPhoneData(second);
    check(stats.totalDialled() >= 0 && stats.notConnected() >= 0);
    // A duration is either 0 or at least 90, never both, so one record raises at most one of these
    // two totals.
    check(stats.notConnected() + stats.over90() <= stats.totalDialled());
    check(stats.over120() <= stats.over90());
    check(resumes <= 2 && boxes.m_shown <= 2);
}

void fuzzOperations(FuzzedDataProvider& in)
{
    // The order of the reads decides which input bytes become which option; changing it gives
    // saved inputs a new meaning. The text takes all the bytes left, so it has to be read last.
    CollectOptions o;
    o.caseMatching = in.ConsumeBool() ? CaseMatching::Exact : CaseMatching::IgnoreCase;
    o.keepLeft = in.ConsumeBool();
    o.keepRight = in.ConsumeBool();
    o.maxLength = in.ConsumeIntegralInRange<int>(-3, 40);
    o.startPos = in.ConsumeIntegralInRange<int>(-3, 300);
    const bool ignoreCase = in.ConsumeBool();
    o.prefix = textOf(in.ConsumeRandomLengthString(4));
    o.suffix = textOf(in.ConsumeRandomLengthString(4));
    const Text left = textOf(in.ConsumeRandomLengthString(6));
    const Text right = textOf(in.ConsumeRandomLengthString(6));
    const Text text = textOf(in.ConsumeRemainingBytesAsString());

    QList<Text> pieces;
    qsizetype yields = 0;
    const qsizetype count = collectBetween(text, left, right, pieces, o, [&] { ++yields; });
    check(count == pieces.size());
    // Every pass moves on by at least one byte.
    check(yields <= 4 * (text.length() + 2));
    // With a prefix or suffix a stored piece may hold nothing from the text, so the stricter
    // checks apply only without them.
    const bool bare = o.prefix.isEmpty() && o.suffix.isEmpty();
    for (const Text& piece : pieces) {
        check(!hasZero(piece));
        // The limit is exclusive and 0 means none: 3 lets through two bytes, and a negative limit
        // lets through nothing.
        check(o.maxLength == 0 || piece.length() < o.maxLength);
        check(!bare || !piece.isEmpty());
        if (bare && !o.keepLeft && !o.keepRight)
            check(textTrim(piece) == piece && text.bytes().contains(piece.bytes()));
    }

    const CaseMatching matching = ignoreCase ? CaseMatching::IgnoreCase : CaseMatching::Exact;
    const Text between = textBetween(text, left, right, o.startPos, matching);
    check(between.isEmpty() || text.bytes().contains(between.bytes()));
    const Text tail = tailBetween(text, left, right, matching);
    // Right markers are removed from inside the tail, so the result need not be a continuous part
    // of the text and only its length can be checked.
    check(tail.length() <= text.length());

    const qsizetype found = textFind(text, left, o.startPos, ignoreCase);
    // Positions count from 1, and -1 means not found.
    check(found == -1 || (found >= 1 && found <= text.length()));
    const qsizetype last = textFindLast(text, right, ignoreCase);
    check(last == -1 || (last >= 1 && last <= text.length()));
    check(textRemoveSpaces(text).length() <= textTrim(text).length());
    check(!std::isnan(toNumber(text)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The modulus allows every cut from 0 to the full size, so either message may be empty: with 9
    // bytes and a first byte of 23, 23 % 10 = 3 gives 3 and 6 bytes. Empty input must not read
    // data[0].
    const qsizetype cut = size ? data[0] % (bytes.size() + 1) : 0;
    fuzzDispatcher(bytes.left(cut), bytes.mid(cut));
    FuzzedDataProvider in(data, size);
    fuzzOperations(in);
    return 0;
}
