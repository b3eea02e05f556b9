#include "engine/lang/geLang.h"

#include <cstdlib>
#include <cstring>

#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

geLang* g_LangUI = nullptr;
geLang* g_LangGm = nullptr;

namespace {

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Splits text into entries: a line up to the next carriage return or line
// feed (at most kMaxEntry characters kept), then every line end that follows
// is skipped. Called once to count and once to store, so both always agree
// whatever line ends the file uses.
template <typename Store>
int SplitEntries(const char* text, size_t size, Store store)
{
    int count = 0;
    size_t pos = 0;
    while (pos < size) {
        size_t start = pos;
        while (pos < size && !IsLineEnd(text[pos])) ++pos;
        size_t len = pos - start;
        if (len > static_cast<size_t>(geLang::kMaxEntry)) len = geLang::kMaxEntry;
        store(count, text + start, len);
        ++count;
        while (pos < size && IsLineEnd(text[pos])) ++pos;
    }
    return count;
}

}  // namespace

geLang::geLang() : m_current(0) { m_folder[0] = 0; }

geLang::~geLang() { FreeStrings(); }

void geLang::SetLanguages(const Language* list, int count, const char* folder)
{
    m_languages.clear();
    for (int i = 0; list && i < count; ++i) {
        m_languages.push_back({list[i].name ? list[i].name : "", list[i].file ? list[i].file : ""});
    }
    GE_strcpy(m_folder, sizeof m_folder, folder ? folder : "");
}

const char* geLang::GetLanguageName() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_languages.size())) return "";
    return m_languages[static_cast<size_t>(m_current)].name.c_str();
}

const char* geLang::GetLanguageFile() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_languages.size())) return "";
    return m_languages[static_cast<size_t>(m_current)].file.c_str();
}

const char* geLang::GetString(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_strings.size())) return "";
    // A slot whose allocation failed reads as the empty text.
    const char* s = m_strings[static_cast<size_t>(index)];
    return s ? s : "";
}

void geLang::FreeStrings()
{
    for (char* s : m_strings) std::free(s);
    m_strings.clear();
}

bool geLang::Load(int index)
{
    if (index < 0 || index >= static_cast<int>(m_languages.size())) {
        geLogPrintf(g_MessageLogger, 0, 0, "geLang::Load - ERROR - no language %d", index);
        return false;
    }
    m_current = index;
    char path[256];
    const char* name = m_languages[static_cast<size_t>(index)].file.c_str();
    // Without a folder the file is taken from the current folder, not the root.
    if (m_folder[0])
        GE_snprintf(path, sizeof path, "%s/%s", m_folder, name);
    else
        GE_snprintf(path, sizeof path, "%s", name);

    geFile file;
    if (!path[0] || !file.Open(path, 0x80000000u, 0)) {
        geLogPrintf(g_MessageLogger, 0, 0, "geLang::Load - file load error for %s", path);
        return false;
    }
    FreeStrings();
    std::string text;
    const int size = file.Size();
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        int got = 0;
        while (got < size) {
            int n = file.Read(&text[static_cast<size_t>(got)], size - got);
            if (n <= 0) break;
            got += n;
        }
        text.resize(static_cast<size_t>(got));
    }
    file.Close();

    const int count = SplitEntries(text.data(), text.size(), [](int, const char*, size_t) {});
    m_strings.assign(static_cast<size_t>(count), nullptr);
    SplitEntries(text.data(), text.size(), [this](int i, const char* s, size_t len) {
        char* copy = static_cast<char*>(std::malloc(len + 1));
        if (copy) {
            std::memcpy(copy, s, len);
            copy[len] = 0;
        }
        m_strings[static_cast<size_t>(i)] = copy;
    });
    return true;
}
