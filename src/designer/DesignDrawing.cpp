/*
 * Shares the decoded pictures of one drawing among its objects, each distinct file decoded once.
 * The constructor counts how many objects will use each file; Picture decodes on first request and
 * remembers the picture or its error; Drawn lowers the count and frees the entry when it reaches
 * zero. A cancelled decode is not remembered.
 */
#include "designer/DesignDrawing.h"

#include "platform/Exception.h"
#include "platform/PictureMemory.h"

#include <filesystem>
#include <system_error>

DesignDrawing::DesignDrawing(const std::vector<std::string>& names, DesignPictureLoader load,
                             PictureProgress progress)
    : load_(std::move(load)), progress_(std::move(progress)) {
    // Empty names are not counted; a name listed twice counts two uses.
    for (const std::string& name : names)
        if (!name.empty())
            ++entries_[FileKey(name)].uses;
}

std::string DesignDrawing::FileKey(const std::string& name) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(std::filesystem::path(name), error);
    // Names reaching the same file share one entry; the prefixes keep an unresolved name apart
    // from a resolved path.
    return error ? "name:" + name : "file:" + file.string();
}

const TBitmap* DesignDrawing::Picture(const std::string& name, std::string& error) {
    Entry& e = entries_[FileKey(name)];
    if (!e.picture && e.error.empty()) {
        auto picture = std::make_unique<TPicture>();
        try {
            load_(*picture, name, progress_);
            e.picture = std::move(picture);
        } catch (const EPictureLoadCancelled&) {
            // Not remembered: the drawing ends, and a later one reads the file again.
            cancelled_ = true;
            error.clear();
            return nullptr;
        } catch (const Exception& ex) {
            e.error = ex.Message();
            // An empty message would look like "not yet tried", so the name stands in.
            if (e.error.empty())
                e.error = name;
        }
    }
    error = e.error;
    return e.picture ? e.picture->Pixels() : nullptr;
}

void DesignDrawing::Drawn(const std::string& name) {
    const auto it = entries_.find(FileKey(name));
    if (it != entries_.end() && --it->second.uses <= 0)
        entries_.erase(it);
}

void DesignDrawing::CheckFits(int w, int h) const { budget_.CheckFits(w, h); }
