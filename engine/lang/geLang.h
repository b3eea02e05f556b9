#pragma once
// A language table: every user-visible text passes through GetText before it
// is shown. GetText hands back the built-in English text it is given; the
// table can also read a language file of one text per line (line feed,
// carriage return or both end a line; blank lines give no entry).
#include <string>
#include <vector>

class geLang {
public:
    static constexpr int kMaxEntry = 1023;  // characters kept of one line

    struct Language {
        const char* name;
        const char* file;
    };

    geLang();
    virtual ~geLang();
    geLang(const geLang&) = delete;
    geLang& operator=(const geLang&) = delete;

    // The text to show for a source text: the source text itself.
    const char* GetText(const char* text) const { return text; }

    int GetLanguage() const { return m_current; }
    // Copies count (name, file) pairs and the folder of the files.
    void SetLanguages(const Language* list, int count, const char* folder);
    // Name and file of the current language ("" when there is none).
    const char* GetLanguageName() const;
    const char* GetLanguageFile() const;

    // The loaded text at index; "" for an index outside the table.
    const char* GetString(int index) const;
    int GetStringCount() const { return static_cast<int>(m_strings.size()); }

    // Makes index current and reads its file; false (logged, earlier texts
    // kept) when the file does not open or there is no such language.
    bool Load(int index);
    void FreeStrings();

private:
    struct Entry {
        std::string name;
        std::string file;
    };
    std::vector<Entry> m_languages;
    int m_current;
    char m_folder[260];
    std::vector<char*> m_strings;
};

// The global tables: g_LangUI for the dialog toolkit, g_LangGm for the game.
extern geLang* g_LangUI;
extern geLang* g_LangGm;
