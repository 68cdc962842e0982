#pragma once

namespace velquo {

// Which of the window's two image lists a list is: ListBox1 on the compress tab or ListBox2 on the
// watermark tab. The kind picks the help lines, the drop markers and the report a result line opens.
enum class ListKind { Compress, Watermark };

}  // namespace velquo
