// libFuzzer harness for the configuration document reader: a decrypted document parsed as XML and
// read into the configuration singleton's properties under the rules of each kind, and checked as
// the config tool does. No input may crash, trip a sanitizer or give a tree that is not clean text.
//
// The debug preset builds it and runs it for 30 s as the test fuzz.config_document (seeds: the
// packaged document and the scenario documents). For longer, from the source folder:
//   cmake --preset debug && cmake --build --preset debug --target config_document_fuzz
//   build/debug/tests/fuzz/config_document_fuzz build/debug/tests/fuzz/corpus/config_document \
//       content/config tests/scenarios/online_documents -max_total_time=3600 -jobs=4
// A finding is written to build/debug/tests/fuzz/artifacts/ (with -artifact_prefix) or the
// current folder; run the harness with that file as its only argument to replay it.
#include "adconfig/config_check.h"
#include "adconfig/reader_xml_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/xml.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

using wp::ReaderXMLController;

// Strict UTF-8 without NUL: what the reader must turn every name and value into.
bool isCleanText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || c > 0xF4 || i + length > s.size())
            return false;
        std::uint32_t code = c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void checkTree(const wp::xml::Element& e, std::size_t depth) {
    if (depth > wp::xml::maxDepth || e.name.empty() || !isCleanText(e.name))
        std::abort();
    std::set<std::string_view> names;
    for (const wp::xml::Attribute& a : e.attributes)
        if (!isCleanText(a.name) || !isCleanText(a.value) || !names.insert(a.name).second)
            std::abort();
    for (const wp::xml::Element& child : e.children)
        checkTree(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The installed-app query of the promotion lists needs a current engine.
    static const bool quiet = (wp::log::setEcho(false), true);
    static wp::Engine engine({});
    (void)quiet;

    wp::xml::Element root;
    try {
        root = wp::xml::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const wp::xml::ParseError&) {
        return 0;
    }
    checkTree(root, 1);

    using Kind = ReaderXMLController::XMLType;
    for (const Kind kind : {Kind::local, Kind::Acount, Kind::Global}) {
        (void)wp::checkConfigDocument(root, kind);
        ReaderXMLController reader;
        reader.type_xml = kind;
        reader.xmlObj = root;
        reader.readAdValues({});
    }
    wp::log::clear();
    return 0;
}
