// The config tool's commands: the document cipher both ways, and the checker, which reads a
// document with the game's own rules on a desktop device with no apps installed.
#include "app/cfgtool/config_commands.h"

#include "adconfig/config_check.h"
#include "adconfig/string_cipher.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/xml.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace wp::cfgtool {
namespace {

// Implements the commands on streams, so that they share one way of reading input and of reporting
// failure. Encrypting and decrypting pass the whole input through the cipher at once. Checking
// decrypts and parses a file, collects its problems, then lets the game's reader process the same
// tree and prints what it sets.
std::string readAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

} // namespace

int encrypt(std::istream& in, std::ostream& out, std::ostream& err, const std::string& passphrase) {
    try {
        // The line break is added here and is not part of the cipher text; decrypt adds none, so
        // the plain text comes out unaltered.
        out << StringCipher::Encrypt(readAll(in), passphrase) << "\n";
    } catch (const std::exception& e) {
        err << "error: cannot encrypt: " << e.what() << "\n";
        return 1;
    }
    // The comma expression prints the message and then yields 1 as the status.
    return out.good() ? 0 : (err << "error: cannot write the output\n", 1);
}

int decrypt(std::istream& in, std::ostream& out, std::ostream& err, const std::string& passphrase) {
    try {
        out << StringCipher::Decrypt(readAll(in), passphrase);
    } catch (const std::exception& e) {
        err << "error: cannot decrypt: " << e.what() << "\n";
        return 1;
    }
    return out.good() ? 0 : (err << "error: cannot write the output\n", 1);
}

int check(const std::filesystem::path& file, ReaderXMLController::XMLType kind, std::ostream& out, std::ostream& err,
          const std::string& passphrase) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "error: cannot open " << file.string() << "\n";
        return 1;
    }
    const std::string text = readAll(in);
    xml::Element root;
    try {
        // Decryption and parsing share one try block; a cipher failure has its own handler so that
        // the message tells a wrong passphrase or damaged text from bad XML.
        root = xml::parse(StringCipher::Decrypt(text, passphrase));
    } catch (const CipherError& e) {
        err << "error: " << file.string() << " cannot be decrypted: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "error: " << file.string() << ": " << e.what() << "\n";
        return 1;
    }

    // Must run before the tree is moved into the reader below, which leaves root without its
    // content.
    const std::vector<std::string> problems = checkConfigDocument(root, kind);

    // The game's reading, on a desktop device: its installed-app query needs an engine. Its
    // own log lines repeat problems reported below.
    log::setEcho(false);
    Engine engine({});
    ReaderXMLController reader;
    reader.type_xml = kind;
    reader.xmlObj = std::move(root);
    // The callback prints each property as the reader reports it, so these lines come ahead of the
    // tables, which are complete once the call returns.
    reader.readAdValues(
        [&](std::string_view property, const Value& value) { out << property << " = " << formatValue(value) << "\n"; });
    for (const AdOrderData& d : ReaderXMLController::adorderhandler->instance.ad_list)
        out << "adorder = " << d.AdOrder << " " << d.AdNumber << " " << d.AdOrderName << "\n";
    for (const std::string& link : reader.Iconlist)
        out << "iconlist = " << link << "\n";
    for (const std::string& link : reader.FullInst_list)
        out << "fulllist = " << link << "\n";

    for (const std::string& p : problems)
        err << "error: " << p << "\n";
    // Problems do not stop the listing: the values are printed either way, and one problem is
    // enough for status 1.
    return problems.empty() ? 0 : 1;
}

} // namespace wp::cfgtool
