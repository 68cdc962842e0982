#pragma once

#include <stdexcept>

#include "lists/ImageList.h"

namespace velquo {

// Keeps a list to one job while the job works through it by position: the user's editing commands
// and the intake leave a locked list unchanged, and a second job cannot lock it. Released when the
// lock goes, also when the job ends with an error.
class ListLock {
public:
    // Throws std::logic_error when the list is already locked; a job checks Locked() first.
    explicit ListLock(ImageList& list) : list_(list) {
        if (list_.locked_) throw std::logic_error("the list is already in use by a job");
        list_.locked_ = true;
    }
    ~ListLock() { list_.locked_ = false; }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    ImageList& list_;
};

}  // namespace velquo
