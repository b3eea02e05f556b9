// The HTTP answer reader of the form post: status line, headers, body.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "online/net/geSocketClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> answer(data, data + size);
  answer.push_back(0);
  int status = -1;
  const char* body = nullptr;
  const bool ok = geReadHttpAnswer(answer.data(), &status, &body);
  if (ok && status != 200) __builtin_trap();
  // The body, when there is one, lies inside the answer.
  if (body && *body && (body < answer.data() || body >= answer.data() + answer.size())) __builtin_trap();
  geMailReplyCode(answer.data());
  return 0;
}
