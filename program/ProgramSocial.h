#pragma once
// The social network in the running game: the main menu's log-in, log-out
// and links, the log-in wait's second check, and the post dialog on the
// frame's social operations.
