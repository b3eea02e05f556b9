#pragma once
// The application frame: the first base of the frame application. Its
// operations in slot order; the frame application overrides them.
#include <cstdint>

class FaceBook;

class FrameApp {
 public:
  virtual ~FrameApp();
  // Answers true and does nothing.
  virtual bool Query() { return true; }
  virtual int Render();
  // Runs one game-frame tick with the active flag; 0.
  virtual int FrameMove();
  virtual int RenderSetup(int mode) {
    (void)mode;
    return -1;
  }

  // ---- social network (online/social): the one client, made at start with
  // the user identifier and the settings of "Software\Brennick\Rackhall 4\Social"
  void FBCreate();
  FaceBook* GetFaceBook() const { return m_faceBook; }
  bool FBConnect();
  bool FBVerify();
  void FBLogout();
  bool FBIsLoggedIn() const { return m_fbLoggedIn; }
  int FBUpLoadFile(const char* path, const char* uploadName);
  bool FBMakeUploadName(const char* path, char* out, int size);
  // Posts to a target ("me" or the page) with links to the uploaded names;
  // logs in first, logs in again and retries once when the token is refused,
  // and shows the failure box when the post finally fails. True when posted.
  bool FBPostToFeed(const char* target, const char* message, const char* upload, const char* upload2,
                    bool retried);
  bool FBPostMessage(const char* target, const char* message, bool retried);
  bool FBPostImage(const char* target, const char* message, const char* image, bool retried);
  // Opens a web address (http or https) or a file the program made, with the
  // desktop's opener ("xdg-open"); false when refused or when it could not be
  // started. A help page (".rud", an HTML page) is handed over as a ".html"
  // copy in the user data folder, so the opener knows it for a web page. When
  // the opener is missing or reports failure a message box says so and where
  // the file is.
  bool ShellOpen(const char* target);
  // Whether ShellOpen accepts the target.
  static bool IsShellOpenAllowed(const char* target);
  // Looks after the openers started (main loop, every pass): one that ended
  // in failure puts up the box.
  void PollShellOpens();

 protected:
  bool m_fbLoggedIn = false;
  FaceBook* m_faceBook = nullptr;

 private:
  struct PendingOpen {
    int pid;
    uint32_t startMs;
    char shown[1024];  // the file or address the box names
  };
  static constexpr int kPendingOpens = 8;
  PendingOpen m_opens[kPendingOpens] = {};
  int m_openCount = 0;
};
