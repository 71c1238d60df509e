// A loopback server of configuration documents for the scenario scripts (run_scenario.sh): the
// documents of a folder, with "@ORIGIN@" replaced by the server's own origin and encrypted with
// the build passphrase, each answered a fixed delay after its request.
//
//   wp_config_server DOCUMENTS_DIR ASSETS_DIR DELAY_MS[,NAME=MS...]
//
// DELAY_MS applies to every document; NAME=MS gives the document NAME a delay of its own.
// "Data.xml" of the folder becomes the packaged document (written into ASSETS_DIR); every other
// *.xml is served at "/NAME", other files as they are. Prints "origin http://127.0.0.1:PORT" when
// ready and serves until standard input closes.
#include "adconfig/string_cipher.h"
#include "platform/build_settings.h"
#include "tests/support/http_server.h"
#include "tests/support/read_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using wp::test::readFile;

std::string withOrigin(std::string text, const std::string& origin) {
    const std::string placeholder = "@ORIGIN@";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + origin.size()))
        text.replace(at, placeholder.size(), origin);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: wp_config_server DOCUMENTS_DIR ASSETS_DIR DELAY_MS[,NAME=MS...]\n";
        return 2;
    }
    try {
        const std::filesystem::path documents = argv[1];
        const std::filesystem::path assets = argv[2];
        wp::test::HttpServer server;
        std::istringstream delays(argv[3]);
        std::string delay;
        std::getline(delays, delay, ',');
        server.setDelay(std::chrono::milliseconds(std::stoi(delay)));
        while (std::getline(delays, delay, ',')) {
            const std::size_t equals = delay.find('=');
            if (equals == std::string::npos)
                throw std::invalid_argument("a document's delay is NAME=MS, not " + delay);
            server.setDelay("/" + delay.substr(0, equals),
                            std::chrono::milliseconds(std::stoi(delay.substr(equals + 1))));
        }
        const std::string origin = server.url("");
        for (const auto& entry : std::filesystem::directory_iterator(documents)) {
            const std::string name = entry.path().filename().string();
            std::string body = readFile(entry.path());
            if (entry.path().extension() == ".xml")
                body = wp::StringCipher::Encrypt(withOrigin(body, origin), wp::build::configPassphrase);
            if (name == "Data.xml")
                std::ofstream(assets / name, std::ios::binary) << body;
            else
                server.route("/" + name, body);
        }
        std::cout << "origin " << origin << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
    } catch (const std::exception& e) {
        std::cerr << "wp_config_server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
