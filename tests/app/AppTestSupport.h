#pragma once

#include <QListWidget>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "FakeWindowServices.h"
#include "app/StartupFacts.h"
#include "app/Unit1.h"

namespace velquo::test {

// Start-up facts of an executable created eight days before now, without a tag.
StartupFacts OldUntaggedExecutable();

// The window on fake services, as the program creates it; openWith as ChooseStart hands it over.
struct Window {
    explicit Window(const StartupFacts& facts = OldUntaggedExecutable(),
                    const std::vector<std::string>& openWith = {});
    FakeWindowServices fakes;
    std::unique_ptr<TForm1> form;

    template <typename T>
    T* Find(const char* name) const {
        return form->findChild<T*>(name);
    }
};

// The lines a list widget shows.
std::vector<std::string> ShownLines(const QListWidget& list);

// A small picture file (BMP or PNG by the name's extension) of the given size; returns its path.
std::string WritePicture(const QString& folder, const QString& name, int width = 40, int height = 30);

// Runs the event loop until the window's compression batch is over and its workers have ended.
void WaitForCompressBatch(TForm1& form);

// Shows the window and runs the event loop until it is the active one, however long a busy
// machine takes (no time limit of its own: the test runner's is the only one).
bool ShowAndWaitUntilActive(QWidget& window);

// A line's path for a test folder: folder + separator + name.
std::string PathIn(const QString& folder, const QString& name);

}  // namespace velquo::test
