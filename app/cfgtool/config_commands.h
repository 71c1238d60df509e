// The config tool's commands on streams: encrypt and decrypt documents, and check one under the
// rules of its kind.
#pragma once

#include "adconfig/reader_xml_controller.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace wp::cfgtool {

// Each returns the process exit status: 0 on success, 1 after a message on `err`.

// Encrypts all of `in` as one Base64 line (and a line break) on `out`.
int encrypt(std::istream& in, std::ostream& out, std::ostream& err, const std::string& passphrase);
// Decrypts all of `in` (an encrypted document) and writes the plain text to `out`.
int decrypt(std::istream& in, std::ostream& out, std::ostream& err, const std::string& passphrase);
// Decrypts and parses the document in `file`, writes every property the game would set from it
// as a document of `kind` ("PROPERTY = VALUE"), then the ad-order table ("adorder = SLOT NUMBER
// TOKEN") and the promotion lists ("iconlist = LINK", "fulllist = LINK"); each problem goes to
// `err` as "error: ..." and makes the status 1.
int check(const std::filesystem::path& file, ReaderXMLController::XMLType kind, std::ostream& out, std::ostream& err,
          const std::string& passphrase);

} // namespace wp::cfgtool
