/*
 * Talks to a social network and a helper service over HTTPS, and uploads files over FTP. Request
 * carries the HTTPS calls: the public methods build an address, hand it over and turn the returned
 * status into an FBSTATUS code. Verify fetches the access token into m_token and sets m_loggedIn;
 * the posting methods put that token in their query, and Logout clears it. A 400 answer to a post
 * clears only m_loggedIn, telling the caller to log in again. UpLoadAndPostLink joins the two
 * halves: an FTP upload, then a feed post linking to the file.
 */
#include "online/social/FaceBook.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/FTPClientSession.h>
#include <Poco/Net/FilePartSource.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetSSL.h>
#include <Poco/URI.h>
#include <Poco/UUIDGenerator.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <vector>

#include "engine/log/geMessageLogger.h"

namespace {

// The text goes through "%s" because addresses and server replies can hold percent signs, which
// would be read as format codes.
void Log(const std::string& text) { geLogPrintf(g_MessageLogger, 0, 3, "%s", text.c_str()); }

// The size includes the closing zero: "abcdef" into 5 bytes gives "abcd". The cut is silent, and a
// null buffer or a size below 1 writes nothing.
void CopyCut(char* out, int size, const std::string& text) {
  if (!out || size <= 0) return;
  const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// A value that stays one query value whatever it holds.
std::string Encode(const std::string& value) {
  // Poco leaves reserved characters alone unless they are listed here. With the list, "a&b=c"
  // becomes "a%26b%3Dc" and cannot start a second parameter.
  std::string out;
  Poco::URI::encode(value, "!#$&'()*+,/:;=?@[]%\"<>\\^`{|}~ ", out);
  return out;
}

// Skips leading white space and reads up to the next: "  abc def" gives "abc", and a blank body
// gives an empty string. The limit of 65536 characters bounds the memory a long reply can take.
std::string FirstWord(std::istream& in) {
  std::string word;
  char c = 0;
  while (in.get(c) && std::isspace(static_cast<unsigned char>(c))) {
  }
  if (!in) return word;
  // The skipping loop has already read the first character of the word into c, so it is stored
  // before the next read.
  do {
    if (std::isspace(static_cast<unsigned char>(c))) break;
    word.push_back(c);
  } while (word.size() < 65536 && in.get(c));
  return word;
}

// Turns backslashes into slashes, merges runs of them and drops a trailing one: "pics\day//a.jpg"
// becomes "pics/day/a.jpg". A lone "/" stays, and null gives an empty path.
std::string NormalisePath(const char* path) {
  std::string out;
  for (const char* p = path; p && *p; ++p) {
    const char c = *p == '\\' ? '/' : *p;
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

// Can block on the network, since Verify runs here when there is a user id and the settings are
// set up. Its result is not returned; success shows in m_loggedIn and m_token.
FaceBook::FaceBook(const char* userId, const SocialSettings& settings)
    : m_settings(settings), m_userId(userId ? userId : "") {
  if (!m_userId.empty() && m_settings.IsSetUp()) Verify(m_userId.c_str());
}

FaceBook::~FaceBook() {
  if (m_tlsReady) Poco::Net::uninitializeSSL();
}

// Masks the token and the user id in text bound for the log: with the id 42, "id=42" becomes
// "id=***". Empty values are skipped because an empty search string matches everywhere and the
// loop would not end.
std::string FaceBook::Scrub(std::string text) const {
  for (const std::string* secret : {&m_token, &m_userId}) {
    if (secret->empty()) continue;
    for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at))
      text.replace(at, secret->size(), "***");
  }
  return text;
}

// True means only that an answer arrived, whatever its status, so callers must check
// answer->status. Exceptions become false with a masked text in error. Parameters travel in the
// address; the body is empty unless photo is non-null, which selects a multipart form and ignores
// contentType.
bool FaceBook::Request(const std::string& address, const char* contentType, const char* userAgent,
                       const char* photo, Answer* answer, std::string* error) {
  try {
    Poco::URI uri(address);
    // Addresses can carry the access token, so plain http is refused before a connection is made.
    // The throw lands in the catch below and the caller sees an ordinary failure.
    if (uri.getScheme() != "https") throw Poco::InvalidArgumentException("only https addresses are used");
    // Done once per object, on first use; the destructor undoes it only if this flag was set.
    if (!m_tlsReady) {
      Poco::Net::initializeSSL();
      m_tlsReady = true;
    }
    Poco::Net::Context::Params params;
    params.caLocation = m_settings.caFile;
    params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
    params.verificationDepth = 9;
    params.loadDefaultCAs = true;
    params.cipherList = "DEFAULT";
    Poco::Net::Context::Ptr context = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
    context->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    Poco::Net::HTTPSClientSession session(uri.getHost(), uri.getPort(), context);
    // Thirty seconds for each socket operation, not for the whole exchange, so a slow call can
    // last longer.
    session.setTimeout(Poco::Timespan(30, 0));
    std::string target = uri.getPathAndQuery();
    // The request line needs a path starting with a slash: "?a=1" becomes "/?a=1".
    if (target.empty() || target[0] != '/') target = "/" + target;
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, target,
                                   Poco::Net::HTTPMessage::HTTP_1_1);
    if (userAgent) request.set("User-Agent", userAgent);
    if (photo) {
      Poco::Net::HTMLForm form(Poco::Net::HTMLForm::ENCODING_MULTIPART);
      const std::string path = NormalisePath(photo);
      const size_t slash = path.find_last_of('/');
      // The form owns the part source and deletes it. The server is told only the name after the
      // last slash, so "shots/a.jpg" is sent as "a.jpg". A file that cannot be opened throws here,
      // before anything is sent.
      form.addPart("source", new Poco::Net::FilePartSource(
                                 path, slash == std::string::npos ? path : path.substr(slash + 1),
                                 "application/octet-stream"));
      // Must come before sendRequest, since it puts the multipart content type and its boundary
      // into the headers; the parts are written after them.
      form.prepareSubmit(request);
      std::ostream& body = session.sendRequest(request);
      form.write(body);
    } else {
      if (contentType) request.setContentType(contentType);
      // States that no body follows; servers may reject a POST without a length.
      request.setContentLength(0);
      session.sendRequest(request);
    }
    Poco::Net::HTTPResponse response;
    std::istream& in = session.receiveResponse(response);
    answer->status = static_cast<int>(response.getStatus());
    answer->reason = response.getReason();
    // The default keeps a missing header from throwing. Redirects are not followed here, which
    // Authenticate relies on.
    answer->location = response.get("Location", "");
    answer->word = FirstWord(in);
    return true;
  } catch (const Poco::Exception& e) {
    *error = Scrub(e.displayText());
  } catch (const std::exception& e) {
    *error = Scrub(e.what());
  }
  return false;
}

// Gets the address of the login page for a browser; it does not log in. Success is a 302 whose
// Location is copied to address, cut to size. The token comes later, through Verify.
int FaceBook::Authenticate(char* address, int size, const char* userId) {
  Log("FaceBook::Authenticate - ");
  const std::string id = userId ? userId : "";
  // The identifier is the state of the return address, so the maker's page
  // that the network sends the browser back to learns whose token it holds.
  const std::string back = m_settings.serviceBase + "/facebook/fbauth.php?state=" + Encode(id);
  // The return address is encoded as a whole although its state already is, so each decoding
  // removes one layer: the id "a b" is "a%20b" in back and "a%2520b" here.
  const std::string url = m_settings.webAddress + "/dialog/oauth?client_id=" + Encode(m_settings.appId) +
                          "&redirect_uri=" + Encode(back) + "&scope=publish_stream,user_photos" +
                          "&response_type=token";
  Answer a;
  std::string error;
  if (!Request(url, nullptr, "Poco", nullptr, &a, &error)) {
    Log("FaceBook::Authenticate - exception! - " + error);
    return FBSTATUS_GENERIC_FAIL;
  }
  if (a.status == 302) {
    CopyCut(address, size, a.location);
    Log("FaceBook::Authenticate - success! - " + Scrub(a.word));
    return FBSTATUS_OK;
  }
  Log("FaceBook::Authenticate - fail! - FBSTATUS_GENERIC_FAIL - HTTP Resp = " + a.reason + " - " +
      Poco::Net::HTTPResponse::getReasonForStatus(
          static_cast<Poco::Net::HTTPResponse::HTTPStatus>(a.status)) +
      " - response = " + Scrub(a.word));
  return FBSTATUS_GENERIC_FAIL;
}

// A 200 with a word in the body delivers the token; a 200 with an empty body means there is none
// yet. The stored token and login flag change only on success, so a failed call leaves an earlier
// login as it was.
int FaceBook::Verify(const char* userId) {
  Log("FaceBook::Verify - ");
  const std::string url =
      m_settings.serviceBase + "/facebook/fbverify.php?serial=" + Encode(userId ? userId : "");
  Answer a;
  std::string error;
  if (!Request(url, "text/plain", nullptr, nullptr, &a, &error)) {
    Log("FaceBook::Verify - exception! - " + error);
    return FBSTATUS_GENERIC_FAIL;
  }
  if (a.status == 200 && a.word.empty()) {
    Log("FaceBook::Verify - fail! - FBSTATUS_FAIL_NOTOKEN - ");
    return FBSTATUS_FAIL_NOTOKEN;
  }
  if (a.status == 200) {
    // The reply is left out of this message because it is the token itself, which Scrub cannot
    // mask before it is stored.
    Log("FaceBook::Verify - success! - ");
    m_token = a.word;
    m_loggedIn = true;
    return FBSTATUS_OK;
  }
  Log("FaceBook::Verify - fail! - FBSTATUS_GENERIC_FAIL - " + Scrub(a.word));
  return FBSTATUS_GENERIC_FAIL;
}

// The service must confirm with 200 before anything changes; otherwise the token and login flag
// stay. On success, address receives the page that ends the browser's session too.
int FaceBook::Logout(const char* userId, char* address, int size) {
  Log("FaceBook::Logout");
  const std::string url =
      m_settings.serviceBase + "/facebook/fblogout.php?serial=" + Encode(userId ? userId : "");
  Answer a;
  std::string error;
  if (!Request(url, "text/plain", nullptr, nullptr, &a, &error)) {
    Log("FaceBook::Logout - exception! - " + error);
    return FBSTATUS_GENERIC_FAIL;
  }
  if (a.status != 200) {
    Log("FaceBook::Logout - fail! - FBSTATUS_GENERIC_FAIL - " + Scrub(a.word));
    return FBSTATUS_GENERIC_FAIL;
  }
  Log("FaceBook::Logout - success! - " + Scrub(a.word));
  // Built before m_token is cleared, because the address contains the token.
  CopyCut(address, size,
          m_settings.webAddress + "/logout.php?&next=" + Encode(m_settings.logoutReturn) +
              "&access_token=" + Encode(m_token));
  m_token.clear();
  m_loggedIn = false;
  return FBSTATUS_OK;
}

// Link and picture are left out when null, while the message is sent even when empty. Parameters
// go in the query and the body is empty.
int FaceBook::PostToFeed(const char* target, const char* message, const char* link, const char* picture) {
  Log(std::string("FaceBook::PostToFeed - ") + (target ? target : ""));
  Poco::URI uri;
  std::string error;
  Answer a;
  std::string query = "access_token=" + Encode(m_token) + "&message=" + Encode(message ? message : "");
  if (link) query += "&link=" + Encode(link);
  if (picture) query += "&picture=" + Encode(picture);
  query += "&type=photo";
  // Encoding the target keeps it one path segment, since a slash in it becomes "%2F".
  std::string base = m_settings.graphAddress + "/" + Encode(target ? target : "") + "/feed";
  if (!Request(base + "?" + query, "text/plain", nullptr, nullptr, &a, &error)) {
    Log("FaceBook::PostToFeed - exception! - " + error);
    return FBSTATUS_GENERIC_FAIL;
  }
  // Taken as a login no longer accepted. The old token stays in m_token until Verify replaces it
  // or Logout clears it.
  if (a.status == 400) {
    m_loggedIn = false;
    Log("FaceBook::PostToFeed - fail! - FBSTATUS_NEED_REAUTH - " + Scrub(a.word));
    return FBSTATUS_NEED_REAUTH;
  }
  if (a.status == 200) {
    Log("FaceBook::PostToFeed - success! - " + Scrub(a.word));
    return FBSTATUS_OK;
  }
  Log("FaceBook::PostToFeed - fail! - FBSTATUS_GENERIC_FAIL - " + Scrub(a.word));
  return FBSTATUS_GENERIC_FAIL;
}

int FaceBook::PostImageToFeed(const char* target, const char* message, const char*, const char*,
                              const char* pictureFile) {
  Log(std::string("FaceBook::PostImageToFeed - ") + (target ? target : ""));
  const std::string url = m_settings.graphAddress + "/" + Encode(target ? target : "") +
                          "/photos?access_token=" + Encode(m_token) +
                          "&message=" + Encode(message ? message : "") + "&method=post";
  Answer a;
  std::string error;
  // A null file becomes an empty path, which keeps Request on its photo branch; opening it fails
  // there, so the call reports failure instead of posting without a picture.
  if (!Request(url, nullptr, nullptr, pictureFile ? pictureFile : "", &a, &error)) {
    Log("FaceBook::PostImageToFeed - exception! - " + error);
    return FBSTATUS_GENERIC_FAIL;
  }
  if (a.status == 400) {
    m_loggedIn = false;
    Log("FaceBook::PostImageToFeed - fail! - FBSTATUS_NEED_REAUTH - " + Scrub(a.word));
    return FBSTATUS_NEED_REAUTH;
  }
  if (a.status == 200) {
    Log("FaceBook::PostImageToFeed - success! - " + Scrub(a.word));
    return FBSTATUS_OK;
  }
  Log("FaceBook::PostImageToFeed - fail! - FBSTATUS_GENERIC_FAIL - " + Scrub(a.word));
  return FBSTATUS_GENERIC_FAIL;
}

// Drops other characters instead of replacing them: "my shot(1).jpg" becomes "myshot1.jpg".
// Slashes go too, so the result cannot name another directory. The cast matters because isalnum is
// undefined for negative char values.
std::string FaceBook::SafeUploadName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-') out.push_back(c);
  return out;
}

// The out buffer must hold 260 bytes. "shots/my pic.jpg" gives "mypic_", a fresh UUID and ".jpg",
// so two uploads of one file get different names.
void FaceBook::MakeUploadName(const char* path, char* out) {
  std::string base = path ? path : "";
  if (base.size() > 259) base.resize(259);
  const std::string whole = base;
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base.resize(dot);
  for (char sep : {'\\', '/'}) {
    const size_t s = base.find_last_of(sep);
    if (s != std::string::npos) base = base.substr(s + 1);
  }
  const size_t extDot = whole.find_last_of('.');
  const size_t lastSep = whole.find_last_of("/\\");
  std::string extension;
  // A dot counts only after the last separator: in "v1.2/pic" it is at index 2 and the slash at 4,
  // so the extension stays empty.
  if (extDot != std::string::npos && (lastSep == std::string::npos || extDot > lastSep))
    extension = whole.substr(extDot + 1);
  const std::string uuid = Poco::UUIDGenerator::defaultGenerator().createOne().toString();
  CopyCut(out, 260, SafeUploadName(base) + "_" + uuid + "." + SafeUploadName(extension));
}

int FaceBook::UpLoadFile(const char* localPath, const char* remoteName) {
  const std::string path = localPath ? localPath : "";
  Log("FaceBook::UpLoadFile - " + path);
  const std::string remote = SafeUploadName(remoteName ? remoteName : "");
  // Only absolute local paths are taken. The dot names are tested because SafeUploadName lets dots
  // through.
  if (path.empty() || path[0] != '/' || remote.empty() || remote == "." || remote == "..") {
    Log("FaceBook::UpLoadFile - exception! - the file or its upload name is not usable");
    return FBSTATUS_GENERIC_FAIL;
  }
  Poco::Net::FTPClientSession session;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Poco::FileNotFoundException(path);
    // The whole file is read into memory before the connection opens, so a missing file fails
    // without contacting the server.
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    session.open(m_settings.ftpHost, static_cast<Poco::UInt16>(m_settings.ftpPort));
    session.login(m_settings.ftpUser, m_settings.ftpPassword);
    // Binary mode stops the transfer from converting line ends, which would damage a picture.
    session.setFileType(Poco::Net::FTPClientSession::TYPE_BINARY);
    std::ostream& out = session.beginUpload(remote);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Finishes the data transfer and reads the server's final reply, throwing on a refusal, so
    // success is returned only after the server has confirmed.
    session.endUpload();
    session.close();
    return FBSTATUS_OK;
  } catch (const Poco::Exception& e) {
    // Scrub knows only the token and the user id, so the FTP password is masked here first.
    std::string text = e.name() + std::string(" - ") + e.message();
    if (!m_settings.ftpPassword.empty())
      for (size_t at = text.find(m_settings.ftpPassword); at != std::string::npos;
           at = text.find(m_settings.ftpPassword))
        text.replace(at, m_settings.ftpPassword.size(), "***");
    Log("FaceBook::UpLoadFile - exception! - " + Scrub(text));
  } catch (const std::exception& e) {
    Log("FaceBook::UpLoadFile - exception! - " + Scrub(e.what()));
  }
  // Closing after a failure can throw as well; that is swallowed so the caller still gets the
  // failure code.
  try {
    session.close();
  } catch (...) {
  }
  return FBSTATUS_GENERIC_FAIL;
}

int FaceBook::UpLoadAndPostLink(const char* target, const char* message, const char*, const char*,
                                const char* localPath, const char* remoteName) {
  const int up = UpLoadFile(localPath, remoteName);
  // Relies on success being zero. Nothing is posted when the upload fails, but a failed post
  // leaves the uploaded file in place.
  if (up) return up;
  // Uses the same filter as UpLoadFile, so the link names the stored file: "my pic.jpg" is
  // "mypic.jpg" in both. No slash is inserted, so uploadAddress must bring its own.
  const std::string link = m_settings.uploadAddress + Encode(SafeUploadName(remoteName ? remoteName : ""));
  return PostToFeed(target, message, link.c_str(), nullptr);
}
