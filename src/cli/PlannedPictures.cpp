#include "cli/PlannedPictures.h"

#include <filesystem>
#include <set>

#include "cli/RunTally.h"
#include "files/OutputPlan.h"
#include "files/Paths.h"

namespace velquo {

std::vector<PlannedPicture> PlanPictures(const std::vector<SourcePicture>& pictures,
                                         const OutputNameRule& rule) {
    std::vector<std::string> sources;
    sources.reserve(pictures.size());
    for (const SourcePicture& picture : pictures) sources.push_back(picture.Path);
    const OutputPlan plan(sources, [&](size_t i) -> std::optional<std::string> {
        return rule(pictures[i].Path, pictures[i].OutputFolder);
    });
    std::vector<PlannedPicture> planned;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (!plan.IsRepeat(i))
            planned.push_back({pictures[i].Path, pictures[i].OutputFolder, *plan.OutputOf(i)});
    return planned;
}

std::vector<PlannedPicture> PicturesToDo(const std::vector<PlannedPicture>& planned, bool skipExisting,
                                         RunTally& tally) {
    std::vector<PlannedPicture> toDo;
    for (const PlannedPicture& picture : planned)
        if (!tally.SkipIfThere(skipExisting, picture.Path, picture.OutputPath)) toDo.push_back(picture);
    return toDo;
}

void MakeOutputFolders(const std::vector<PlannedPicture>& pictures, const std::string& outputFolder) {
    std::set<std::string> made = {outputFolder};
    for (const PlannedPicture& picture : pictures) {
        if (!made.insert(picture.OutputFolder).second) continue;
        std::error_code ignored;  // a folder that cannot be made fails its pictures with the reason
        std::filesystem::create_directories(PathFromUtf8(picture.OutputFolder), ignored);
    }
}

}  // namespace velquo
