// What the file-reading fuzz targets share: a dialog layer that answers
// every box at once and keeps nothing, and a folder of their own in which
// each input becomes the current model file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"

namespace fuzzsupport {

class SilentDialogs : public platform::DialogLayer {
public:
    int MsgBox(const std::string&, int buttons, const std::string&) override {
        return platform::DefaultAnswer(buttons);
    }
    bool InputBox(const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool FileDialog(const platform::FileDialogRequest&, std::string&) override { return false; }
};

// Installs the silent dialogs and fresh model tables once, and makes a
// temporary folder (ending in "/") that the runs reuse and the exit removes.
inline const std::string& Folder() {
    static SilentDialogs dialogs;
    // A plain array: it outlives the exit handler that removes the folder.
    static char made[] = "/tmp/zemio-fuzz-XXXXXX";
    static const std::string folder = [] {
        platform::SetDialogLayer(&dialogs);
        ResetModelTables();
        if (!mkdtemp(made)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return std::string(made) + "/";
    }();
    return folder;
}

// Writes the input as <folder>model<ext>, removes the deck of the last run
// and makes the file the current model.
inline void ModelFromInput(const std::uint8_t* data, std::size_t size, const std::string& ext) {
    const std::string& folder = Folder();
    std::ofstream(folder + "model" + ext, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    std::remove((folder + "model.nec").c_str());
    ModelDir = folder;
    ModelName = "model";
    ModelExt = ext;
}

}  // namespace fuzzsupport
