#pragma once
// The "Game" chat tab in the running game: the chat store's host services,
// the match's chat link, the layout below the table view and the drawing.
struct ViewRect;

// Made by GameProc::GameInit (InitChats), ended by GameProc::GameTerm (TermChats).
void StartGameChat();
void EndGameChat();
// The game procedure's chat layout: while the chat shows and no online match
// runs, the "Game" tab takes the bottom of the view and the view shrinks by it.
// whole (may be null) gets the view as it is without the chat.
int LayoutGameChat(ViewRect* view, ViewRect* whole);
// The height the chat takes at the bottom (0 while it takes none).
int GameChatHeight();
// While the chat has the bottom of the window the table is drawn in the view
// above it, and everything drawn flat (panels, the chat, the dialogs) in the
// whole window: Begin before the scene, End after it.
void BeginSceneViewport();
void EndSceneViewport();
// Draws the current tab over the scene while the chat shows.
void DrawGameChat();
// A line for the "Game" tab (GameProc::AddChatText).
int AddGameChatText(const char* sender, const char* text, unsigned colour);
