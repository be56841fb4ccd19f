// Every text the programs can show (the string literals of their sources)
// and the help texts name what exists on this system: no Windows program,
// folder or menu path of the platform the design came from, and a menu
// entry under Settings > Folders as the menu reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZEMIO_SOURCE_DIR;

// The folders whose sources make the programs.
const char* const kFolders[] = {"apps",    "platform", "shell",  "model",  "run",       "views",
                                "editors", "tools",    "export", "hfprop", "povexport", "view3d"};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Literal {
    std::string file;
    int line = 0;
    std::string text;
};

// The string literals of a source, comments left out; adjacent literals
// ("a" "b") stay apart, which no check below needs joined.
std::vector<Literal> Literals(const fs::path& path) {
    const std::string src = Read(path);
    std::vector<Literal> found;
    int line = 1;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
                if (src[i] == '\n') ++line;
            ++i;
        } else if (c == '\'') {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (c == '"') {
            Literal lit{fs::relative(path, kSource).string(), line, {}};
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) lit.text += src[i++];
                lit.text += src[i];
            }
            found.push_back(lit);
        }
    }
    return found;
}

std::vector<Literal> AllLiterals() {
    std::vector<Literal> all;
    for (const char* folder : kFolders)
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            for (Literal& lit : Literals(entry.path())) all.push_back(std::move(lit));
        }
    return all;
}

// The names the settings themselves hold or are compared with (NPAD and
// WPAD store "notepad.exe", which stands for the text editor here), and the
// files the program looks for by name in its own folders (the engines'
// size-class entries, the outside tools a user may put there).
bool Allowed(const Literal& lit) {
    static const std::set<std::pair<std::string, std::string>> allowed = {
        {"shell/lib/Settings.cpp", "notepad.exe"},
        {"platform/core/Viewers.cpp", "notepad.exe"},
        {"platform/core/Viewers.cpp", "wordpad.exe"},
        {"shell/lib/WinSys.cpp", " (notepad.exe there stands for "},
    };
    return allowed.contains({lit.file, lit.text});
}

// Words of the other platform that no text of this one should name, and
// menu paths written "Menu->Entry" (here they read "Menu > Entry").
const std::regex kForeign(
    R"((notepad|wordpad)\.exe|[A-Za-z]:\\\\|\\\\windows|program files|dos box|explorer\.exe|)"
    R"(control panel|regedit|\.dll\b|\w ?-> ?[A-Z])",
    std::regex::icase);

TEST(MessageTexts, NameNoProgramOrPathOfAnotherSystem) {
    const std::vector<Literal> all = AllLiterals();
    ASSERT_GT(all.size(), 1000u) << "the sources were not found under " << kSource;
    for (const Literal& lit : all) {
        // The menu entry kept from the design; it sets how runs wait here.
        if (lit.text == "Wait in DOS box") continue;
        if (Allowed(lit)) continue;
        EXPECT_FALSE(std::regex_search(lit.text, kForeign))
            << lit.file << ":" << lit.line << ": \"" << lit.text << "\"";
    }
}

// The Folders menu's entries, as M_Menus.cpp builds them.
std::set<std::string> FolderEntries() {
    const std::string menus = Read(kSource / "shell/M_Menus.cpp");
    const std::regex item(R"re(Item\(dirMenu, "\w+", "([^"]+)")re");
    std::set<std::string> entries;
    for (auto it = std::sregex_iterator(menus.begin(), menus.end(), item); it != std::sregex_iterator(); ++it)
        entries.insert((*it)[1]);
    return entries;
}

// A text that sends the user to Settings > Folders names an entry there as
// it reads; so do the help texts.
TEST(MessageTexts, FolderEntriesAsTheMenuReadsThem) {
    const std::set<std::string> entries = FolderEntries();
    ASSERT_TRUE(entries.contains("Notepad editor")) << "the Folders menu was not found";
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (const Literal& lit : AllLiterals())
        texts.push_back({lit.file + ":" + std::to_string(lit.line), lit.text});
    for (const char* help :
         {"help/Zemio.html", "help/_GetStarted.txt", "help/_ReadMeFirst.txt", "README.md"}) {
        std::string text = Read(kSource / help);
        text = std::regex_replace(text, std::regex("&gt;"), ">");
        text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
        texts.push_back({help, text});
    }
    const std::regex path(R"(Settings > Folders > ([A-Za-z+]+(?: (?:editor|folder))?))");
    int named = 0;
    for (const auto& [where, text] : texts)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator();
             ++it) {
            ++named;
            EXPECT_TRUE(entries.contains((*it)[1])) << where << ": \"" << (*it)[0] << "\"";
        }
    EXPECT_GE(named, 5);
}

}  // namespace
