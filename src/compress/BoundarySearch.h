#pragma once
// The place where a yes-or-no answer over consecutive whole numbers turns, for answers that turn
// once: every number on one side of the place answers yes, every number on the other no.

#include <functional>

namespace velquo {

// yes is a number known (or taken) to answer yes, no one known (or taken) to answer no; they
// differ, in either order. Returns the number that answers yes next to one that answers no,
// asking only about numbers strictly between the two it holds. guess proposes the next number to
// ask about from the current pair; a guess outside the open interval is pulled into it, and when
// three questions in a row have not together halved the interval, the middle is asked next. A
// good guesser lands next to the place and needs two or three questions; a poor one costs at most
// four times the questions of halving.
int FindBoundary(int yes, int no, const std::function<int(int yes, int no)>& guess,
                 const std::function<bool(int)>& ask);

}  // namespace velquo
