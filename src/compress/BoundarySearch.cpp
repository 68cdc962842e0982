#include "compress/BoundarySearch.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace velquo {

int FindBoundary(int yes, int no, const std::function<int(int yes, int no)>& guess,
                 const std::function<bool(int)>& ask) {
    std::deque<int> widths;  // of the interval before each of the last questions
    while (std::abs(no - yes) > 1) {
        const int width = std::abs(no - yes);
        int next = yes + (no - yes) / 2;
        if (widths.size() == 3 && 2 * width > widths.front())
            widths.clear();  // three guesses did not halve it: the middle instead
        else
            next = std::clamp(guess(yes, no), std::min(yes, no) + 1, std::max(yes, no) - 1);
        (ask(next) ? yes : no) = next;
        widths.push_back(width);
        if (widths.size() > 3) widths.pop_front();
    }
    return yes;
}

}  // namespace velquo
