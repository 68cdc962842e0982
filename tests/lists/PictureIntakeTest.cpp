// How files come into a list: the open dialog and dropped files and folders.

#include <gtest/gtest.h>

#include <filesystem>

#include "files/Paths.h"
#include "lists/HelpLines.h"
#include "lists/ImageEntry.h"
#include "lists/ListCommands.h"
#include "lists/ListLock.h"
#include "lists/ListMarkers.h"
#include "lists/PictureIntake.h"
#include "report/CompletionReport.h"
#include "report/FakeServices.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// Tests the ways files enter a list: AddDroppedItems takes dropped paths, Browse runs an open
// dialog through the RecordingDialogs fake, and AddChosenFiles takes chosen paths with a marker
// set. Dropped folders are listed one level deep and filtered by extension, with JPEG and BMP by
// default or a given mask instead. Dropped files are only checked by the last extension of their
// name, against a wider accepted set. A list holding a marker is cleared before files are added,
// so the lines that ShowResults leaves are replaced, and a locked list is left unchanged. S, Touch
// and Paths convert paths, create small files and strip the numbering for comparisons.
std::string S(const fs::path& path) {
    return Utf8FromPath(path);
}

void Touch(const fs::path& path) {
    test::WriteBytes(path, {0xFF, 0xD8});
}

// A list as a finished job leaves it: only the result lines, pop-up items disabled.
void ShowResults(ImageList& list) {
    for (std::string& line : ResultLines("/out/图片说明.html")) list.Append(std::move(line));
    list.SetPopupItemsEnabled(false);
}

std::vector<std::string> Paths(const ImageList& list) {
    // Lines without ". " pass through whole, so any line that is not an entry would show up in the
    // comparison.
    std::vector<std::string> paths;
    for (const std::string& line : list.Lines()) paths.push_back(ImageEntryPath(line));
    return paths;
}

TEST(DropFolder, AddsItsPicturesSortedAndNothingBelowIt) {
    test::TempDir dir;
    const fs::path folder = dir / PathFromUtf8("照片");
    fs::create_directories(folder / "sub");
    // A directory with a picture name is not added, and neither is sub/deep.jpg below the folder.
    fs::create_directory(folder / "inner.jpg");  // a folder, whatever its name
    for (const char* name :
         {"b.jpg", "A.JPG", "c.Jpeg", "d.bmp", "e.png", "f.gif", "g.jpg.txt", ".hidden.jpg"})
        Touch(folder / name);
    Touch(folder / "sub" / "deep.jpg");

    ImageList list(ListKind::Compress);
    ShowStartupLines(list);
    // An empty result means no folder failed to list. The startup lines hold a marker, so they are
    // replaced rather than added to.
    EXPECT_TRUE(AddDroppedItems(list, {S(folder)}).empty());
    const std::string prefix = S(folder) + PathSeparator;
    // Only jpg, jpeg and bmp survive: png, gif and g.jpg.txt are refused, and so is .hidden.jpg.
    EXPECT_EQ(list.Lines(),
              (std::vector<std::string>{"001. " + prefix + "A.JPG", "002. " + prefix + "b.jpg",
                                        "003. " + prefix + "c.Jpeg", "004. " + prefix + "d.bmp"}));
    EXPECT_TRUE(list.PopupItemsEnabled());

    // The folder is written as it was dropped, a trailing separator included.
    ImageList again(ListKind::Compress);
    AddDroppedItems(again, {S(folder) + PathSeparator});
    // The separator that was dropped is kept, and another is added after it, so two appear before
    // the file name.
    EXPECT_EQ(again.Line(0), "001. " + S(folder) + PathSeparator + PathSeparator + "A.JPG");
}

// The window's folders keep their rule whatever the newer formats a folder holds; a mask (the
// command line's --formats) says otherwise.
TEST(DropFolder, KeepsJpegAndBmpUnlessAMaskSaysOtherwise) {
    test::TempDir dir;
    for (const char* name :
         {"a.heic", "b.jpg", "c.AVIF", "d.webp", "e.tif", "f.tiff", "g.bmp", "h.HEIF", "i.png"})
        Touch(dir / name);
    const std::string prefix = S(dir.Path()) + PathSeparator;
    ImageList window(ListKind::Compress);
    AddDroppedItems(window, {S(dir.Path())});
    // Without a mask the folder gives only b.jpg and g.bmp, despite holding heic, avif, webp, tif
    // and png files.
    EXPECT_EQ(Paths(window), (std::vector<std::string>{prefix + "b.jpg", prefix + "g.bmp"}));

    ImageList masked(ListKind::Compress);
    // The mask is the fourth argument. It matches regardless of case (h.HEIF matches ".heif") and
    // only whole extensions, so f.tiff is not matched by ".tif".
    AddDroppedItems(masked, {S(dir.Path())}, {}, {".heic", ".heif", ".tif"});
    EXPECT_EQ(Paths(masked),
              (std::vector<std::string>{prefix + "a.heic", prefix + "e.tif", prefix + "h.HEIF"}));
}

TEST(DropFolder, OfOnlyPngsAddsNothingButEnablesTheItems) {
    test::TempDir dir;
    Touch(dir / "a.png");
    Touch(dir / "b.PNG");
    ImageList list(ListKind::Watermark);
    AddDroppedItems(list, {S(dir.Path())});
    EXPECT_TRUE(list.Empty());
    // A dropped folder enables the items even when none of its files were added. Dropped files
    // enable them only when something is added.
    EXPECT_TRUE(list.PopupItemsEnabled());
}

TEST(DropFiles, AcceptedExtensionsInAnyCase) {
    const struct {
        std::string name;
        bool added;
    } cases[] = {{"x.png", true},      {"X.PNG", true},     {"y.JPEG", true}, {"z.Bmp", true},
                 {"w.jpg", true},      {"v.gif", false},    {"u.tiff", true}, {"noext", false},
                 {"t.jpg.gif", false}, {"s.gif.jpg", true}, {"r.HEIC", true}, {"q.heif", true},
                 {"p.avif", true},     {"o.WebP", true},    {"n.tif", true},  {"m.heic.txt", false},
                 {"l.jxl", false},     {"k.tif.gif", false}};
    for (const auto& c : cases) {
        ImageList list(ListKind::Compress);
        AddDroppedItems(list, {"/pictures/" + c.name});  // dropped files are not opened, only named
        EXPECT_EQ(list.Count(), c.added ? 1 : 0) << c.name;
        EXPECT_EQ(list.PopupItemsEnabled(), c.added) << c.name;
    }
}

TEST(DropFiles, OntoResultLinesReplaceThemInTheDropsOrder) {
    ImageList list(ListKind::Compress);
    ShowResults(list);
    AddDroppedItems(list, {"/p/c.jpg", "/p/a.jpg", "/p/b.bmp"});
    // Dropped files keep the order of the drop rather than being sorted, and numbering restarts at
    // 001 once the result lines are cleared.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"001. /p/c.jpg", "002. /p/a.jpg", "003. /p/b.bmp"}));
    EXPECT_TRUE(list.PopupItemsEnabled());

    // Later additions number on.
    AddDroppedItems(list, {"/p/d.jpg"});
    // A later drop does not clear, because the entries hold no marker, so numbering continues from
    // the count of lines.
    EXPECT_EQ(list.Line(3), "004. /p/d.jpg");
}

TEST(DropFiles, AGifStillClearsResultLines) {
    ImageList list(ListKind::Compress);
    ShowResults(list);
    AddDroppedItems(list, {"/p/anim.gif"});
    // The result lines are cleared before each item is tested, so even a refused gif empties the
    // list and the items stay disabled.
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.PopupItemsEnabled());
}

TEST(DropFiles, TheHeadingMarkCountsOnlyOnTheWatermarkTab) {
    // Help lines whose link lines were deleted hold no marker but the heading mark.
    for (ListKind kind : {ListKind::Compress, ListKind::Watermark}) {
        ImageList dropped(kind);
        for (std::string& line : HelpLines(kind)) dropped.Append(std::move(line));
        AddDroppedItems(dropped, {"/p/a.jpg"});
        // On the Watermark tab the drop markers include the heading mark, so the 9 help lines are
        // cleared and only the new entry remains. On Compress the 9 lines stay and the entry makes
        // 10.
        EXPECT_EQ(dropped.Count(), kind == ListKind::Watermark ? 1 : 10);

        ImageList browsed(kind);
        for (std::string& line : HelpLines(kind)) browsed.Append(std::move(line));
        AddChosenFiles(browsed, {"/p/a.jpg"}, ListMarkers());
        // Browsing uses ListMarkers, which lacks the heading mark, so both kinds keep the help
        // lines.
        EXPECT_EQ(browsed.Count(), 10);
    }
}

TEST(DropFiles, AMarkerInADroppedPathClearsBeforeTheNextItem) {
    test::TempDir dir;
    const fs::path marked = dir / PathFromUtf8("压缩完毕");
    fs::create_directory(marked);
    Touch(marked / "a.jpg");
    Touch(marked / "b.jpg");

    ImageList list(ListKind::Compress);
    AddDroppedItems(list, {"/p/first.jpg", S(marked), "/p/last.jpg"});
    // first.jpg is added, then the folder's own entries carry the marker in their paths, so the
    // list is cleared before last.jpg, which alone remains.
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"001. /p/last.jpg"}));
}

TEST(DropFiles, AFolderThatCannotBeListedIsReportedAndTheRestAdded) {
    if (!test::PermissionBitsHold())
        GTEST_SKIP() << "permission bits do not keep this process out (root, or Windows)";
    test::TempDir dir;
    const fs::path closed = dir / "closed";
    fs::create_directory(closed);
    Touch(closed / "a.jpg");
    // Taking every permission away makes listing the folder fail.
    fs::permissions(closed, fs::perms::none);
    ImageList list(ListKind::Compress);
    const std::vector<UnlistedFolder> unlisted = AddDroppedItems(list, {S(closed), "/p/b.jpg"});
    // Permissions are restored before any assertion can stop the test, so the temporary directory
    // can still be removed.
    fs::permissions(closed, fs::perms::owner_all);
    ASSERT_EQ(unlisted.size(), 1u);
    EXPECT_EQ(unlisted[0].Folder, S(closed));
    // The failing folder is reported as it was dropped, and b.jpg after it is still added.
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/p/b.jpg"}));
}

TEST(DropFiles, LongPathsAreTakenWhole) {
    const std::string path = "/" + std::string(1500, 'x') + ".jpg";
    ImageList list(ListKind::Compress);
    AddDroppedItems(list, {path});
    EXPECT_EQ(Paths(list), (std::vector<std::string>{path}));
}

TEST(Browse, AddsWhateverWasChosenToItsOwnList) {
    test::RecordingDialogs dialogs;
    ImageList compress(ListKind::Compress), watermark(ListKind::Watermark);
    ShowStartupLines(watermark);

    // With nothing chosen, the startup lines and the disabled items stay as they were.
    Browse(watermark, dialogs);  // cancelled
    EXPECT_EQ(watermark.Count(), 11);
    EXPECT_FALSE(watermark.PopupItemsEnabled());

    dialogs.Chosen = {"/p/b.jpg", "/p/notes.txt"};  // no extension test
    Browse(watermark, dialogs);
    // A marker in the startup lines clears them, and the dialog's choices are added without any
    // extension test.
    EXPECT_EQ(watermark.Lines(), (std::vector<std::string>{"001. /p/b.jpg", "002. /p/notes.txt"}));
    EXPECT_TRUE(watermark.PopupItemsEnabled());
    // Only the list passed to Browse changes; the other list's items stay disabled.
    EXPECT_FALSE(compress.PopupItemsEnabled());

    dialogs.Chosen = {"/p/c.png"};
    Browse(watermark, dialogs);
    // No marker is present now, so the new file is appended as the third entry.
    EXPECT_EQ(watermark.Line(2), "003. /p/c.png");
}

TEST(Intake, LeavesALockedListAlone) {
    test::RecordingDialogs dialogs;
    dialogs.Chosen = {"/p/a.jpg"};
    ImageList list(ListKind::Compress);
    ShowResults(list);
    const std::vector<std::string> before = list.Lines();
    ListLock lock(list);
    Browse(list, dialogs);
    AddDroppedItems(list, {"/p/b.jpg"});
    // Under the lock AddChosenFiles reports false, and all three ways of adding leave the lines
    // and the disabled items untouched.
    EXPECT_FALSE(AddChosenFiles(list, {"/p/c.jpg"}, ListMarkers()));
    EXPECT_EQ(list.Lines(), before);
    EXPECT_FALSE(list.PopupItemsEnabled());
}

}  // namespace
}  // namespace velquo
