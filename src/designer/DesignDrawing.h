#pragma once
// One drawing of several design objects (opening a design, redrawing all, composing all into
// one picture). Each picture file the objects name is decoded once, when the first object
// naming it is drawn, and let go after the last one; a file that cannot be read is tried once.
// A file is known by itself, not by its name as written: "in/./a.jpg" and "in/../in/a.jpg"
// are one picture. A decode shows its progress and can be cancelled, which ends the drawing.
// The memory the objects' images may take is read once for the whole drawing.
#include "platform/Bitmap.h"
#include "platform/Picture.h"
#include "platform/PictureMemory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Reads a picture file into a picture, telling progress how far it has come; throws Exception
// when it cannot, EPictureLoadCancelled when progress says stop.
using DesignPictureLoader =
    std::function<void(TPicture& into, const std::string& path, const PictureProgress& progress)>;

class DesignDrawing {
public:
    // names: the picture name of every object the drawing will draw (empty for none).
    // progress: hears how far a picture's decode has come (0 to 1) and may stop it.
    DesignDrawing(const std::vector<std::string>& names, DesignPictureLoader load, PictureProgress progress = {});

    // The pixels of the named picture (null when it has none), or null and the reason in
    // error when the file cannot be read; null and no error when its decode was cancelled.
    const TBitmap* Picture(const std::string& name, std::string& error);
    // A picture's decode was cancelled: the drawing is to stop.
    bool Cancelled() const { return cancelled_; }
    // An object naming the picture has been drawn; after the last one it is let go.
    void Drawn(const std::string& name);
    // Throws as CheckPictureFitsMemory when a w x h image does not fit into the memory that
    // was free when the drawing began (asked again of the system before it says no).
    void CheckFits(int w, int h) const;

private:
    struct Entry {
        std::unique_ptr<TPicture> picture;
        std::string error;
        int uses = 0;
    };
    // The file a name stands for: its canonical path, or the name when it names no file.
    static std::string FileKey(const std::string& name);
    DesignPictureLoader load_;
    PictureProgress progress_;
    std::map<std::string, Entry> entries_;
    PictureBudget budget_;
    bool cancelled_ = false;
};
