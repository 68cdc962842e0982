// The image-list model: entry numbering, renumbering deletion, clear, select all, the key rules,
// markers, the start-up lines and the lock a job holds.

#include <gtest/gtest.h>

#include "lists/HelpLines.h"
#include "lists/ImageEntry.h"
#include "lists/ImageList.h"
#include "lists/ListCommands.h"
#include "lists/ListLock.h"
#include "lists/ListMarkers.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {
namespace {

// Exercises ImageList together with the free functions that act on it. AppendEntry numbers each
// new line from the count of lines already there, ImageEntryPath reads the text after the first
// full stop and space, and DeleteSelected removes selected lines and then renumbers every
// remaining line. The key handlers route to those commands under their own conditions: the delete
// shortcut needs pop-up items enabled, the full stop does not, and only Ctrl with the A key
// selects all. ClearIfMarked empties a list when any line holds one of a given set of markers.
// While a ListLock is held, the user commands change no line, but the list's own Delete and
// DeleteLast still work. Fill appends raw lines as given, and AddEntries appends numbered entries.
void Fill(ImageList& list, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) list.Append(line);
}

void AddEntries(ImageList& list, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) AppendEntry(list, path);
}

TEST(ImageEntry, NumberingFollowsTheLinesAlreadyThere) {
    const struct {
        int before;
        std::string start;
    } cases[] = {{0, "001. "}, {8, "009. "}, {9, "010. "}, {98, "099. "}, {99, "100. "}, {999, "1000. "}};
    for (const auto& c : cases) {
        ImageList list(ListKind::Compress);
        for (int i = 0; i < c.before; ++i) list.Append(i % 2 ? "" : "⊕help");  // every kind of line counts
        AppendEntry(list, "/p/x.jpg");
        // The new entry sits at index before, because the filler lines occupy indices 0 to
        // before-1.
        EXPECT_EQ(list.Line(c.before), c.start + "/p/x.jpg") << c.before;
    }
}

TEST(ImageEntry, PathIsEverythingAfterTheFirstFullStopAndSpace) {
    const struct {
        std::string line, path;
    } cases[] = {
        {"001. /a/b.jpg", "/a/b.jpg"},
        {"042. /my. photos/x. y.jpg", "/my. photos/x. y.jpg"},
        {"1000. C:\\a.jpg", "C:\\a.jpg"},
        {"⊕使用方法", "⊕使用方法"},  // no ". ": the line stays whole
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageEntryPath(c.line), c.path) << c.line;
}

TEST(DeleteSelected, RemovesTheSelectedLinesAndRenumbers) {
    ImageList list(ListKind::Compress);
    AddEntries(list, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    // Lines b and d are removed. Line c moves from index 2 to index 1 and becomes "002. ", and no
    // selection flag survives on the remaining lines.
    list.SetSelected(1, true);
    list.SetSelected(3, true);
    list.SetCurrentLine(3);
    DeleteSelected(list);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"001. a.jpg", "002. c.jpg"}));
    EXPECT_FALSE(list.IsSelected(0));
    EXPECT_FALSE(list.IsSelected(1));
    // The current line was deleted, so it ends on index 1, the last line that remains.
    EXPECT_EQ(list.CurrentLine(), 1);
}

TEST(DeleteSelected, WithNothingSelectedOnlyRenumbers) {
    ImageList list(ListKind::Watermark);
    Fill(list, {"005. /x/a.jpg", "001. /x. y/b. c.jpg", "1000. /z.bmp"});
    list.SetCurrentLine(0);
    // With nothing selected the full stop only renumbers: 005, 001 and 1000 become 001, 002 and
    // 003, and each path after the first ". " is kept.
    ListKeyPress(list, '.');
    EXPECT_EQ(list.Lines(),
              (std::vector<std::string>{"001. /x/a.jpg", "002. /x. y/b. c.jpg", "003. /z.bmp"}));
}

TEST(DeleteSelected, KeepsLongPathsWhole) {
    // This path is over 500 characters long, and it must come back unchanged after the
    // renumbering.
    const std::string path = "/" + std::string(300, 'd') + "/" + std::string(200, 'f') + ".jpg";
    ImageList list(ListKind::Compress);
    AddEntries(list, {"/gone.jpg", path});
    list.SetSelected(0, true);
    list.SetCurrentLine(0);
    DeleteSelected(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Line(0), "001. " + path);
}

TEST(DeleteSelected, NeedsACurrentLine) {
    ImageList list(ListKind::Compress);
    Fill(list, {"007. a.jpg", "003. b.jpg"});
    list.SetSelected(0, true);
    list.SetCurrentLine(ImageList::NoLine);
    DeleteSelected(list);  // no current line: nothing at all, not even renumbering
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"007. a.jpg", "003. b.jpg"}));
}

// As a list control keeps its caret on the first line of a fresh list, so does the model: lines
// selected in a list just filled (Ctrl+A after a clear and a browse) can be deleted.
TEST(DeleteSelected, AFreshListHasItsFirstLineCurrent) {
    ImageList list(ListKind::Compress);
    EXPECT_EQ(list.CurrentLine(), ImageList::NoLine);
    Fill(list, {"001. a.jpg", "002. b.jpg"});
    // Appending to an empty list moves the current line from NoLine to 0, and Clear sets it back
    // to NoLine.
    EXPECT_EQ(list.CurrentLine(), 0);
    list.Clear();
    EXPECT_EQ(list.CurrentLine(), ImageList::NoLine);
    Fill(list, {"001. c.jpg", "002. d.jpg", "003. e.jpg"});
    SelectAllLines(list);
    DeleteSelected(list);
    EXPECT_TRUE(list.Empty());
}

TEST(DeleteSelected, RenumbersOtherKindsOfLinesKeepingTheirText) {
    ImageList list(ListKind::Compress);
    // ShowStartupLines adds 11 lines, with empty lines at indices 0, 3 and 7.
    ShowStartupLines(list);
    list.SetCurrentLine(0);
    for (int i : {0, 3, 7}) list.SetSelected(i, true);  // the empty lines
    DeleteSelected(list);
    EXPECT_EQ(list.Count(), 8);
    // Renumbering also prefixes lines that are not entries, because ImageEntryPath returns such a
    // line whole. The heading at index 1 moves to index 0 and becomes "001. ".
    EXPECT_EQ(list.Line(0), "001. ⊕使用方法");
    // The "⊕官方网站" line started at index 8, and two deleted lines stood before it, so it is now at
    // index 6.
    EXPECT_EQ(list.Line(5), "006. ⊕官方网站");
}

TEST(ListKeys, DeleteKeyNeedsEnabledItemsButTheFullStopDoesNot) {
    ImageList list(ListKind::Compress);
    AddEntries(list, {"a.jpg", "b.jpg"});
    list.SetSelected(0, true);
    list.SetCurrentLine(0);
    ASSERT_FALSE(list.PopupItemsEnabled());
    // Pop-up items are disabled here, so the shortcut does nothing, and neither does an unrelated
    // key.
    ListDeleteShortcut(list);
    EXPECT_EQ(list.Count(), 2);
    ListKeyPress(list, 'x');
    EXPECT_EQ(list.Count(), 2);
    ListKeyPress(list, '.');
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"001. b.jpg"}));

    list.SetPopupItemsEnabled(true);
    list.SetSelected(0, true);
    ListDeleteShortcut(list);
    EXPECT_TRUE(list.Empty());
}

TEST(ListKeys, ClearAllLeavesTheItemsAsTheyWere) {
    ImageList list(ListKind::Compress);
    AddEntries(list, {"a.jpg", "b.jpg"});
    list.SetPopupItemsEnabled(true);
    list.SetCurrentLine(1);
    // ClearAll empties the list and resets the current line to NoLine, but it leaves the pop-up
    // items flag as it found it.
    ClearAll(list);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.PopupItemsEnabled());
    EXPECT_EQ(list.CurrentLine(), ImageList::NoLine);
    ListDeleteShortcut(list);  // nothing to delete, nothing happens
    EXPECT_TRUE(list.Empty());
}

TEST(ListKeys, CtrlASelectsEveryLineAndNothingElseDoes) {
    const struct {
        int key;
        bool ctrl;
        bool selects;
    } cases[] = {
        {VirtualKeyA, true, true}, {VirtualKeyA, false, false}, {66, true, false}, {46, true, false}};
    for (const auto& c : cases) {
        ImageList list(ListKind::Watermark);
        ShowStartupLines(list);
        AppendEntry(list, "/a.jpg");
        list.SetCurrentLine(2);
        ListKeyDown(list, c.key, c.ctrl);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.IsSelected(i), c.selects) << c.key << " line " << i;
        // Whatever the key, the current line stays at 2: selecting all does not move the caret.
        EXPECT_EQ(list.CurrentLine(), 2);
    }
}

TEST(StartupLines, HelpThenLinkLinesInBothLists) {
    for (ListKind kind : {ListKind::Compress, ListKind::Watermark}) {
        ImageList list(kind);
        ShowStartupLines(list);
        // HelpLines supplies 9 lines and ShowStartupLines adds two link lines unpacked from
        // packed::LinkTexts, each led by a full-width space, for 11 in all.
        ASSERT_EQ(list.Count(), 11);
        EXPECT_EQ(list.Line(0), "");
        EXPECT_EQ(list.Line(1), "⊕使用方法");
        EXPECT_EQ(list.Line(8), "⊕官方网站");
        EXPECT_EQ(list.Line(9), "　" + UnpackText(packed::LinkTexts[0]));
        EXPECT_EQ(list.Line(10), "　" + UnpackText(packed::LinkTexts[1]));
        // This is checked on every line, so any help or link line that carries the double-click
        // hint must end in a space.
        for (const std::string& line : list.Lines()) {
            if (line.find("(双击使用)") != std::string::npos) {
                EXPECT_EQ(line.back(), ' ') << line;
            }
        }
        // The first files added replace these lines only if they hold a marker.
        EXPECT_TRUE(HoldsMarker(list, ListMarkers()));
    }
    const std::vector<std::string> compress = HelpLines(ListKind::Compress);
    EXPECT_EQ(compress[5], "\xE3\x80\x80IP地址查询 \xE3\x80\x80 (双击使用) ");
    EXPECT_EQ(compress[2], "　先点击“浏览”(按Ctrl+A可全选)，最后点“压缩”。");
    const std::vector<std::string> watermark = HelpLines(ListKind::Watermark);
    EXPECT_EQ(watermark[3], "　第二步，点击“浏览”选择要打上水印的照片，最后点“打水印”");
    EXPECT_EQ(watermark[6], "　拼音/五笔查询 (双击使用) ");
}

TEST(ClearIfMarked, ClearsOnAnyMarkerAnywhere) {
    const struct {
        std::string line;
        bool compressClears, watermarkDropClears;
    } cases[] = {
        {"　请查看日志文件 C:\\out\\x.html", true, true},
        {"003. /photos/压缩完毕/a.jpg", true, true},  // a path holding a marker counts too
        {"Ondrel培训系统", true, true},
        {"　" + UnpackText(packed::SiteMarker), true, true},
        {"⊕使用方法", false, true},  // the heading mark only for a drop on the watermark tab
        {"001. /photos/a.jpg", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        ImageList compress(ListKind::Compress);
        // An ordinary entry comes first, so a marker on the second line must still clear the list.
        Fill(compress, {"001. /x.jpg", c.line});
        EXPECT_EQ(ClearIfMarked(compress, DropMarkers(ListKind::Compress)), c.compressClears) << c.line;
        EXPECT_EQ(compress.Empty(), c.compressClears);
        ImageList watermark(ListKind::Watermark);
        Fill(watermark, {c.line});
        // ListMarkers is expected to agree with the Compress drop markers on every row here.
        EXPECT_EQ(ClearIfMarked(watermark, ListMarkers()), c.compressClears) << c.line;  // the browse button
        ImageList dropped(ListKind::Watermark);
        Fill(dropped, {c.line});
        EXPECT_EQ(ClearIfMarked(dropped, DropMarkers(ListKind::Watermark)), c.watermarkDropClears) << c.line;
    }
}

TEST(ListLock, KeepsTheUsersHandsOffWhileAJobRuns) {
    ImageList list(ListKind::Compress);
    AddEntries(list, {"a.jpg", "b.jpg", "c.jpg"});
    list.Append("　请查看日志文件");
    list.SetPopupItemsEnabled(true);
    list.SetCurrentLine(0);
    list.SetSelected(0, true);
    const std::vector<std::string> before = list.Lines();
    {
        ListLock lock(list);
        EXPECT_TRUE(list.Locked());
        // Locks do not nest: a second lock on an already locked list throws std::logic_error.
        EXPECT_THROW(ListLock second(list), std::logic_error);
        EXPECT_FALSE(AppendEntry(list, "d.jpg"));
        DeleteSelected(list);
        ListKeyPress(list, '.');
        ListDeleteShortcut(list);
        ClearAll(list);
        EXPECT_FALSE(ClearIfMarked(list, ListMarkers()));
        EXPECT_EQ(list.Lines(), before);
        SelectAllLines(list);  // selecting changes no line and stays open
        EXPECT_TRUE(list.IsSelected(3));
        list.DeleteLast();  // the job's own steps still work
        // DeleteLast removed that log line, leaving the three entries.
        EXPECT_EQ(list.Count(), 3);
    }
    EXPECT_FALSE(list.Locked());
    // Once the lock goes out of scope, AppendEntry succeeds again.
    EXPECT_TRUE(AppendEntry(list, "d.jpg"));
}

TEST(ImageList, CurrentLineFollowsDeletions) {
    const struct {
        int current, deleted, after;
    } cases[] = {{2, 0, 1}, {2, 3, 2}, {2, 2, 2}, {3, 3, 2}, {ImageList::NoLine, 1, ImageList::NoLine}};
    for (const auto& c : cases) {
        ImageList list(ListKind::Compress);
        AddEntries(list, {"a", "b", "c", "d"});
        list.SetCurrentLine(c.current);
        list.Delete(c.deleted);
        EXPECT_EQ(list.CurrentLine(), c.after) << c.current << " " << c.deleted;
    }
    ImageList single(ListKind::Compress);
    AddEntries(single, {"a"});
    single.SetCurrentLine(0);
    // Deleting the only line leaves no current line.
    single.DeleteLast();
    EXPECT_EQ(single.CurrentLine(), ImageList::NoLine);
}

}  // namespace
}  // namespace velquo
