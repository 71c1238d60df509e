// UTF-8 <-> UTF-16 for the JNI layer.
#include "platform/jni/jni_strings.h"

#include "platform/jni/jni_env.h"
#include "platform/log.h"

namespace wp::jni {
namespace {

constexpr char32_t replacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

Converted<std::u16string> utf8ToUtf16(std::string_view utf8) {
    Converted<std::u16string> out;
    out.text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.text.push_back(lead);
            ++i;
            continue;
        }
        // Sequence length and the smallest code point it may encode (no overlong forms).
        std::size_t length = 0;
        char32_t c = 0, least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, least = 0x10000;
        }
        std::size_t taken = 1;
        bool valid = length != 0;
        while (valid && taken < length) {
            if (i + taken >= utf8.size() || (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        if (valid && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (valid) {
            appendUtf16(out.text, c);
        } else {
            // One replacement per maximal bad prefix: the lead byte and the continuation bytes read.
            out.text.push_back(static_cast<char16_t>(replacement));
            out.replaced = true;
            taken = std::max<std::size_t>(taken, 1);
        }
        i += taken;
    }
    return out;
}

Converted<std::string> utf16ToUtf8(std::u16string_view utf16) {
    Converted<std::string> out;
    out.text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out.text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out.text, replacement);
            out.replaced = true;
        } else {
            appendUtf8(out.text, unit);
        }
    }
    return out;
}

jstring toJava(JNIEnv& env, std::string_view utf8) {
    const Converted<std::u16string> converted = utf8ToUtf16(utf8);
    if (converted.replaced)
        log::error("text for Java was not valid UTF-8, malformed parts replaced: " + utf16ToUtf8(converted.text).text);
    jstring text = env.NewString(reinterpret_cast<const jchar*>(converted.text.data()), static_cast<jsize>(converted.text.size()));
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
