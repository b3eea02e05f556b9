#pragma once
// IPv4 sockets on POSIX: TCP and UDP, multicast, and poll() for every wait.
// Handles are file descriptors (kInvalidSocket when none). Addresses are u32 in
// host byte order unless a name says otherwise. Failures return -1 and leave
// the reason in LastError(); sends never raise SIGPIPE.
#include <cstddef>
#include <cstdint>

namespace platform::net {

constexpr int kInvalidSocket = -1;
constexpr int kStream = 1;
constexpr int kDatagram = 2;

// Error codes LastError() reports (the C library's errno values).
extern const int kErrWouldBlock;
extern const int kErrInProgress;
extern const int kErrInvalid;
extern const int kErrInterrupted;
// Send and receive flags.
extern const int kSendNoWait;
extern const int kPeek;

int LastError();
void SetLastError(int error);
// The C library's text for an error.
const char* ErrorText(int error);

int Open(int type);
int Close(int handle);
int SetNonBlocking(int handle, bool on);

// Socket options; sizes in bytes.
int GetRecvBuffer(int handle, int* size);
int SetRecvBuffer(int handle, int size);
int GetSendBuffer(int handle, int* size);
int SetSendBuffer(int handle, int size);
int SetReuseAddress(int handle);
int SetMulticastTtl(int handle, int ttl);
int SetMulticastInterfaceAny(int handle);
int JoinGroup(int handle, uint32_t group);
// The pending error of a connect (SO_ERROR) into *error.
int GetPendingError(int handle, int* error);

int Bind(int handle, uint32_t address, uint16_t port);
int Listen(int handle, int backlog);
// The accepted handle (kInvalidSocket on failure) and the peer.
int Accept(int handle, uint32_t* address, uint16_t* port);
int Connect(int handle, uint32_t address, uint16_t port);
// Local name of the socket, address and port in network byte order.
int GetSockName(int handle, uint32_t* addressNet, uint16_t* portNet);

// Byte counts, 0 for a closed peer (Recv), -1 on error.
long Send(int handle, const void* data, size_t length, int flags);
long Recv(int handle, void* data, size_t length, int flags);
long RecvFrom(int handle, void* data, size_t length, int flags, uint32_t* address, uint16_t* port);

// Waits for one handle: bit 1 readable (or closed), bit 2 writable; 0 when the
// time ran out (-1 ms waits without limit); -1 on failure.
constexpr int kReadable = 1;
constexpr int kWritable = 2;
int Wait(int handle, int events, int timeoutMs);

// Waits on many handles: ready[i] is set to true for the readable ones.
// The number ready, 0 on time-out, -1 on failure.
int WaitReadable(const int* handles, int count, bool* ready, int timeoutMs);

// Dotted text; false when it is not four numbers 0-255.
bool ParseDotted(const char* text, uint32_t* address);
// Writes the dotted form (at most 15 characters and a zero) and returns out.
char* FormatDotted(uint32_t address, char* out, size_t size);
// The host's addresses (host byte order); the count found (at most max), 0 when
// the name does not resolve. canonical (may be null) gets the official name.
int ResolveHost(const char* name, uint32_t* addresses, int max, char* canonical, size_t canonicalSize);
// The service registered for a port: its name and port; false when none.
bool ServiceByPort(uint16_t port, char* name, size_t size, uint16_t* servicePort);

}  // namespace platform::net
