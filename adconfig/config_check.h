// Checks a parsed configuration document for the people who write them: everything in it that
// the game would ignore or misread under the rules of the document's kind.
#pragma once

#include "adconfig/reader_xml_controller.h"
#include "platform/xml.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp {

// One message per problem, in document order ("ADDIDs element 2: unknown attribute
// \"FbInter_Id\" is ignored"); empty for a document that the game reads as written. Problems:
// no "ADDIDs" element, other elements under the root, unknown attributes, attributes that this
// kind does not read (ad orders of a global document while "CheckAdmb" is off; switches that a
// local document always turns off), ad-order tokens that are empty or have blanks around them,
// and promotion links without a usable package name or not over http(s).
[[nodiscard]] std::vector<std::string> checkConfigDocument(const xml::Element& root, ReaderXMLController::XMLType kind);

} // namespace wp
