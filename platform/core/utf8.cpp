// UTF-8 checks on utfcpp.
#include "platform/utf8.h"

#include <utf8cpp/utf8.h>

namespace wp {

bool isUtf8(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

} // namespace wp
