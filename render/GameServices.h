#pragma once
// The one place where the program wires its services together at start-up:
// the globals and hooks the lower layers reach the upper ones through. The
// program entry calls InstallGameServices once the logger is made and before
// anything logs or loads a table, and RemoveGameServices before the services
// go; a test installs the ones it needs the same way.
class geMessageLogger;
class LoadScene;

struct GameServices {
  // The program's logger (g_MessageLogger); the table model logs into it.
  // Null: no logger, and the table model's log sink is left as it is (a
  // test's capture, say).
  geMessageLogger* logger = nullptr;
  // The scene loader (g_LoadScene), also the table data's scene link.
  LoadScene* scene = nullptr;
};

// Installs g_MessageLogger, the table model's log sink (when there is a
// logger), g_LoadScene and the table data's scene link, in that order.
void InstallGameServices(const GameServices& services);
// Clears what InstallGameServices installed, in the reverse order.
void RemoveGameServices();
