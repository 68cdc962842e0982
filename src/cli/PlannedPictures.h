#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/PathIntake.h"

namespace velquo {

class RunTally;

// A picture of a command's run with the output planned for it.
struct PlannedPicture {
    std::string Path;
    std::string OutputFolder;
    std::string OutputPath;
};

// The naming rule of a command: the output a source gets in a folder (ending with a separator).
using OutputNameRule = std::function<std::string(std::string_view sourcePath, std::string_view outputFolder)>;

// The pictures of a run in the order given, each file once (where it was first met), with every
// output name decided before any picture starts (OutputPlan): every named source keeps its name,
// whether it is done in this run or not.
std::vector<PlannedPicture> PlanPictures(const std::vector<SourcePicture>& pictures,
                                         const OutputNameRule& rule);

// The planned pictures to do now: with skipExisting, a picture whose own output is there already is
// told to tally as skipped and left out.
std::vector<PlannedPicture> PicturesToDo(const std::vector<PlannedPicture>& planned, bool skipExisting,
                                         RunTally& tally);

// Makes the folders below outputFolder (which is there already) that the pictures' outputs go to,
// before any picture needs one. A folder that cannot be made fails its pictures later, with the
// reason.
void MakeOutputFolders(const std::vector<PlannedPicture>& pictures, const std::string& outputFolder);

}  // namespace velquo
