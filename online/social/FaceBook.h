#pragma once
// The client of the social network's web interface and of the maker's two
// services (the log-in mediator that keeps the user's access token, and the
// FTP server whose upload folder is published on the web). Every request is
// a blocking POST over HTTPS (TLS 1.2 or later, the server's certificate and
// host name checked); each operation makes its own connection, logs its
// steps and returns a status. The token and the user identifier are never
// written to the log.
#include <string>

// Where the client goes: settings, all empty by default (not set up).
struct SocialSettings {
  std::string serviceBase;   // the maker's log-in service (https)
  std::string webAddress;    // the network's web address (https)
  std::string graphAddress;  // the network's graph address (https)
  std::string appId;         // the program's application id on the network
  std::string logoutReturn;  // where the network returns after a log-out
  std::string ftpHost;       // the upload server
  int ftpPort = 21;
  std::string ftpUser, ftpPassword;
  std::string uploadAddress;         // web address of the upload folder, ending in "/"
  std::string pageId;                // the product's page on the network
  std::string caFile;                // extra trusted certificates (PEM); the system's are always trusted
  std::string fanPage, supportPage;  // the main menu's links
  bool IsSetUp() const { return !serviceBase.empty() && !webAddress.empty() && !graphAddress.empty(); }
};

constexpr int FBSTATUS_OK = 0;
constexpr int FBSTATUS_GENERIC_FAIL = 1;
constexpr int FBSTATUS_FAIL_NOTOKEN = 2;
constexpr int FBSTATUS_NEED_REAUTH = 3;

class FaceBook {
 public:
  // Verifies at once when the identifier is given and the client is set up
  // (a player who logged in during an earlier run is logged in again).
  FaceBook(const char* userId, const SocialSettings& settings);
  ~FaceBook();
  FaceBook(const FaceBook&) = delete;
  FaceBook& operator=(const FaceBook&) = delete;

  int Authenticate(char* address, int size, const char* userId);
  int Verify(const char* userId);
  int Logout(const char* userId, char* address, int size);
  int PostToFeed(const char* target, const char* message, const char* link, const char* picture);
  int PostImageToFeed(const char* target, const char* message, const char* unused1, const char* unused2,
                      const char* pictureFile);
  int UpLoadFile(const char* localPath, const char* remoteName);
  int UpLoadAndPostLink(const char* target, const char* message, const char* unused1, const char* unused2,
                        const char* localPath, const char* remoteName);
  // base "_" time-based UUID "." extension, into 260 characters; only
  // letters, digits, ".", "_" and "-" are kept of the base.
  static void MakeUploadName(const char* path, char* out);
  // A remote name with only letters, digits, ".", "_" and "-".
  static std::string SafeUploadName(const std::string& name);

  bool IsLoggedIn() const { return m_loggedIn; }
  const SocialSettings& Settings() const { return m_settings; }

 private:
  struct Answer {
    int status = 0;
    std::string reason, word, location;
  };
  // False (error set, secrets removed) when a library exception was caught.
  bool Request(const std::string& address, const char* contentType, const char* userAgent, const char* photo,
               Answer* answer, std::string* error);
  std::string Scrub(std::string text) const;

  std::string m_token;
  bool m_loggedIn = false;
  SocialSettings m_settings;
  std::string m_userId;
  // The TLS library is set up by the first request: a run that posts nothing
  // keeps its megabytes of tables and code out of memory.
  bool m_tlsReady = false;
};
