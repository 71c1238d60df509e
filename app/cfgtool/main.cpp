// wreckpark-cfgtool: encrypts, decrypts and checks the game's configuration documents.
//   wreckpark-cfgtool encrypt < data.xml > Data.xml
//   wreckpark-cfgtool decrypt < Data.xml
//   wreckpark-cfgtool check Data.xml --kind global
#include "app/cfgtool/config_commands.h"
#include "platform/build_settings.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

namespace {

int run(int argc, char** argv) {
    using Kind = wp::ReaderXMLController::XMLType;
    CLI::App app{"Encrypts, decrypts and checks wreckpark's configuration documents."};
    app.require_subcommand(1);
    std::string passphrase = wp::build::configPassphrase;
    app.add_option("--passphrase", passphrase, "Passphrase of the documents (default: the build's)")
        ->option_text("TEXT");
    app.fallthrough();

    CLI::App* encryptCommand = app.add_subcommand("encrypt", "Encrypts standard input to standard output");
    CLI::App* decryptCommand = app.add_subcommand("decrypt", "Decrypts standard input to standard output");
    CLI::App* checkCommand = app.add_subcommand("check", "Checks an encrypted document and prints what it sets");
    std::string file;
    std::string kindText = "local";
    checkCommand->add_option("FILE", file, "The encrypted document")->required();
    checkCommand->add_option("--kind", kindText, "Kind of document: local (packaged), account or global")
        ->check(CLI::IsMember({"local", "account", "global"}))
        ->option_text("local|account|global");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (*encryptCommand)
        return wp::cfgtool::encrypt(std::cin, std::cout, std::cerr, passphrase);
    if (*decryptCommand)
        return wp::cfgtool::decrypt(std::cin, std::cout, std::cerr, passphrase);
    const Kind kind = kindText == "global" ? Kind::Global : kindText == "account" ? Kind::Acount : Kind::local;
    return wp::cfgtool::check(file, kind, std::cout, std::cerr, passphrase);
}

} // namespace

int main(int argc, char** argv) {
    // Whatever escapes the commands (an option table the parser refuses, memory running out)
    // ends the tool with a message rather than an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "wreckpark-cfgtool: " << e.what() << "\n";
        return 1;
    }
}
