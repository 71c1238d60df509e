// UTF-8 <-> UTF-16 for the JNI layer (utfcpp).
#include "platform/jni/jni_strings.h"

#include "platform/jni/jni_env.h"
#include "platform/log.h"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace wp::jni {
namespace {

// Converts text both ways between UTF-8 and UTF-16 and carries it into and out of Java strings.
// Each converter returns the new text with a flag that tells whether anything was replaced: toJava
// logs when it is set, while fromJava hands it on to its caller. Malformed parts are replaced
// before or during the conversion, because the unchecked utfcpp functions used here do not test
// their input.
constexpr char32_t replacement = 0xFFFD;

} // namespace

Converted<std::u16string> utf8ToUtf16(std::string_view utf8) {
    Converted<std::u16string> out;
    std::string repaired;
    if (!utf8::is_valid(utf8.begin(), utf8.end())) {
        // One replacement for each malformed sequence.
        utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(repaired), replacement);
        // The view now points into `repaired`, which is declared outside this block so that it
        // outlives the conversion below.
        utf8 = repaired;
        out.replaced = true;
    }
    // UTF-16 never needs more units than UTF-8 has bytes, so one reservation is enough.
    out.text.reserve(utf8.size());
    utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(out.text));
    return out;
}

Converted<std::string> utf16ToUtf8(std::u16string_view utf16) {
    Converted<std::string> out;
    out.text.reserve(utf16.size());
    auto text = std::back_inserter(out.text);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            utf8::unchecked::append(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00),
                                    text);
            // Steps over the low surrogate just used, which would otherwise count as unpaired.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            utf8::unchecked::append(replacement, text); // an unpaired surrogate
            out.replaced = true;
        } else {
            utf8::unchecked::append(unit, text);
        }
    }
    return out;
}

jstring toJava(JNIEnv& env, std::string_view utf8) {
    const Converted<std::u16string> converted = utf8ToUtf16(utf8);
    if (converted.replaced)
        log::error("text for Java was not valid UTF-8, malformed parts replaced: " + utf16ToUtf8(converted.text).text);
    jstring text =
        env.NewString(reinterpret_cast<const jchar*>(converted.text.data()), static_cast<jsize>(converted.text.size()));
    check(env, "NewString");
    return text;
}

Converted<std::string> fromJava(JNIEnv& env, jstring text) {
    if (!text)
        return {};
    const jsize length = env.GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env.GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

} // namespace wp::jni
