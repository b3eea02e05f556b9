/*
 * Takes events away from SDL's queue for registered windows and turns them into close, paint and
 * position messages. Register stores an entry and puts Filter in as SDL's event filter,
 * remembering the one it replaces; Filter finds the entry by window id, calls its handler and
 * drops the event, or passes the event to the remembered filter. g_Lock guards the entries,
 * g_InstallLock the installing, and g_Dispatch is held through a handler call. Where both are
 * needed, g_Dispatch is taken before g_Lock; the reverse order could deadlock.
 */
#include "platform/window/rhWindowRoute.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/window/rhWindow.h"

namespace {
// The user pointer is handed back to the handler untouched, so what it points to must live until
// Unregister returns.
struct Entry {
  uint32_t id;
  rhWindowRoute::Handler handler;
  void* user;
};
std::mutex g_Lock;
std::vector<Entry> g_Entries;
// Held while a handler runs: Unregister waits for it, so no handler runs
// for a window that has left.
std::recursive_mutex g_Dispatch;
std::mutex g_InstallLock;
SDL_EventFilter g_PreviousFilter = nullptr;
void* g_PreviousUser = nullptr;

// SDL's window ids start at 1, so 0 can stand for no window. Types not listed, such as SDL_QUIT,
// give 0 and go on to the previous filter.
uint32_t WindowIdOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    default:
      return 0;
  }
}

int SDLCALL Filter(void*, SDL_Event* event) {
  const uint32_t id = event ? WindowIdOf(*event) : 0;
  if (id != 0) {
    std::lock_guard<std::recursive_mutex> dispatch(g_Dispatch);
    Entry entry{};
    {
      // The entry is copied and g_Lock released before the handler runs, so a handler may call
      // Register or IsRegistered without locking the mutex twice. If an id was registered twice,
      // the first entry wins.
      std::lock_guard<std::mutex> lock(g_Lock);
      auto it = std::find_if(g_Entries.begin(), g_Entries.end(), [id](const Entry& e) { return e.id == id; });
      if (it != g_Entries.end()) entry = *it;
    }
    if (entry.handler) {
      if (event->type == SDL_WINDOWEVENT) {
        rhWindowRoute::Position pos;
        // The position stays all zero when SDL no longer knows the window.
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
          SDL_GetWindowPosition(w, &pos.x, &pos.y);
          SDL_GetWindowSize(w, &pos.width, &pos.height);
        }
        switch (event->window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            entry.handler(entry.user, rhWindowRoute::kClose, pos);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            entry.handler(entry.user, rhWindowRoute::kPaint, pos);
            break;
          case SDL_WINDOWEVENT_MOVED:
            // The event's own numbers replace the ones just read. A 300x200 window moved to (40,
            // 50) reports 40, 50, 300, 200.
            pos.x = event->window.data1;
            pos.y = event->window.data2;
            entry.handler(entry.user, rhWindowRoute::kPositionChanged, pos);
            break;
          // SDL sends this for any change of size, by the user or by a call, and adds
          // SDL_WINDOWEVENT_RESIZED only for some; handling just this one avoids a double message.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            pos.width = event->window.data1;
            pos.height = event->window.data2;
            entry.handler(entry.user, rhWindowRoute::kPositionChanged, pos);
            break;
          default:
            break;
        }
      }
      // Zero tells SDL to drop the event. That covers keys, mouse and the window events without a
      // message as well.
      return 0;
    }
  }
  return g_PreviousFilter ? g_PreviousFilter(g_PreviousUser, event) : 1;
}
}  // namespace

void rhWindowRoute::Register(uint32_t windowId, Handler handler, void* user) {
  if (!windowId || !handler) return;
  {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Entries.push_back({windowId, handler, user});
  }
  // SDL calls the filter under its own lock: this registry's lock is never
  // held while SDL's is taken here.
  std::lock_guard<std::mutex> install(g_InstallLock);
  SDL_EventFilter current = nullptr;
  void* currentUser = nullptr;
  const bool any = SDL_GetEventFilter(&current, &currentUser) == SDL_TRUE;
  // Remembering Filter as its own predecessor would make it call itself without end.
  if (current != &Filter) {
    g_PreviousFilter = any ? current : nullptr;
    g_PreviousUser = any ? currentUser : nullptr;
    SDL_SetEventFilter(&Filter, nullptr);
  }
}

void rhWindowRoute::Unregister(uint32_t windowId) {
  if (!windowId) return;
  // Waits for a handler running on another thread. The mutex is recursive, so a handler can also
  // unregister its own window.
  std::lock_guard<std::recursive_mutex> dispatch(g_Dispatch);
  std::lock_guard<std::mutex> lock(g_Lock);
  g_Entries.erase(std::remove_if(g_Entries.begin(), g_Entries.end(),
                                 [windowId](const Entry& e) { return e.id == windowId; }),
                  g_Entries.end());
}

bool rhWindowRoute::IsRegistered(uint32_t windowId) {
  std::lock_guard<std::mutex> lock(g_Lock);
  return std::any_of(g_Entries.begin(), g_Entries.end(),
                     [windowId](const Entry& e) { return e.id == windowId; });
}

// The 0 for a missing window is ignored by Register and Unregister.
uint32_t rhWindowRoute::IdOf(const rhWindow* window) {
  return window && window->GetSDLWindow() ? SDL_GetWindowID(window->GetSDLWindow()) : 0;
}
