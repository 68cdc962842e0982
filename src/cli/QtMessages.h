#pragma once

namespace velquo {

// Keeps Qt's own messages (its image readers warn about every damaged file) off the command
// line's standard error, which carries only velquo's lines: what matters about a picture is
// already in its reason line. With QT_LOGGING_RULES set, as when debugging, they are shown,
// marked as Qt's.
void RouteQtMessagesToDebug();

}  // namespace velquo
