#pragma once
// The files of a folder with their bytes, to see that work left a folder as it was: every
// file (hidden ones too, as a temporary file may be), a long one as its size, its start and a
// hash of all its bytes, so that a failure names the file without showing a whole program.
#include <QDir>
#include <QString>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

inline std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    const QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        std::ifstream in(dir.filePath(name).toStdString(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        files[name.toStdString()] = bytes.size() <= 64 ? bytes
                                                       : std::to_string(bytes.size()) + " bytes: " + bytes.substr(0, 32) +
                                                             "..., hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}
