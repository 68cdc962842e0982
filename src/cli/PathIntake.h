#pragma once

#include <string>
#include <vector>

#include "lists/FolderListing.h"
#include "lists/ImageList.h"

namespace velquo {

// Adds the PATH arguments to list in order: a folder as a drop on the window adds it (its
// pictures, folder + separator + name), anything else as the open dialog adds what the user
// picked. The list starts empty and never shows help or result lines here, so no marker clears
// it: a path that happens to hold a marker text must not drop the pictures named before it.
// Throws UsageError for a folder that cannot be listed. folderMask says what a folder contributes.
void AddCommandLinePaths(ImageList& list, const std::vector<std::string>& paths,
                         const FolderMask& folderMask = WindowFolderMask());

// The paths AddCommandLinePaths would list, top to bottom.
std::vector<std::string> CollectPicturePaths(const std::vector<std::string>& paths,
                                             const FolderMask& folderMask = WindowFolderMask());

// A picture to work on and the folder (ending with a separator) its output goes to.
struct SourcePicture {
    std::string Path;
    std::string OutputFolder;
};

// The pictures paths name, in order, each bound for outputFolder. With recursive, a folder gives
// the pictures of every subfolder as well, the same way as its own, each bound for the folder that
// mirrors its subfolder under outputFolder. Hidden subfolders and links to folders are passed over:
// a link can lead out of the tree or round in a loop, and one inside the tree leads to folders the
// walk reaches anyway. Throws UsageError for a folder that cannot be listed. folderMask says what
// a folder contributes (--formats).
std::vector<SourcePicture> CollectSourcePictures(const std::vector<std::string>& paths,
                                                 const std::string& outputFolder, bool recursive,
                                                 const FolderMask& folderMask = WindowFolderMask());

}  // namespace velquo
