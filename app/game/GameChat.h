#pragma once
// The "Game" chat tab in the running game: the chat store's host services,
// the match's chat link, the layout below the table view and the drawing.
struct ViewRect;

// Made by GameProc::GameInit (InitChats), ended by GameProc::GameTerm (TermChats).
void StartGameChat();
void EndGameChat();
// The game procedure's chat layout: while the chat shows and no online match
// runs, the "Game" tab takes the bottom of the view and the view shrinks by it.
int LayoutGameChat(ViewRect* view);
// Draws the current tab over the scene while the chat shows.
void DrawGameChat();
// A line for the "Game" tab (GameProc::AddChatText).
int AddGameChatText(const char* sender, const char* text, unsigned colour);
