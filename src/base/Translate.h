#pragma once
// The user interface's languages: English (the program's own texts), Italian and Chinese, from
// one translation table compiled into the program (translations.tsv beside this file).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TLanguage { English, Italian, Chinese };

// The text in the active language: the translation of the table's row whose English text
// equals text ignoring letter case (a row with the exact case wins over one that differs
// only in case); the text itself in English, for an empty text or a text without a row.
// Safe from any thread; format strings keep their "%s", so translate first, then format.
std::string Translate(const std::string& text);

// Applies the language setting ("0" Italian, "16" Chinese, anything else English). An empty
// setting is first chosen from the system language: "0" for Italian, "1" otherwise.
// challengeCaption becomes "VIDEO CHECK" in Italian and Chinese and is left alone in English.
// The main window calls it with Settings.Language and ChallengeCaption.
void SelectLanguage(std::string& language, std::string& challengeCaption);

// The language that Translate uses now.
TLanguage ActiveLanguage();
// Switches the language directly; SelectLanguage is the program's way to do it.
void ActivateLanguage(TLanguage language);

// Marks the button widgets of one of the shell's windows so that they measure their captions
// with a CJK sample character. The window is opaque here; the shell registers the hook.
using TSpecialLangButtonsHook = std::function<void(void* window)>;
void SetSpecialLangButtonsHook(TSpecialLangButtonsHook hook);

// Runs the hook on the window, only while Chinese is active; otherwise nothing changes.
// Called at the end of every window's LoadStrings.
void SetSpecialLangButtons(void* window);

// The rows of the table, for the tests and for tools that check it: the English text and the
// translations ("" when the language has no line for the text).
struct TTranslationRow {
  std::string English;
  std::string Italian;
  std::string Chinese;
};
const std::vector<TTranslationRow>& TranslationRows();

// Parses the table's text: one row per line, columns separated by tabs (English, Italian,
// Chinese), '#' lines and the header line "en<TAB>it<TAB>ch" skipped, a trailing CR ignored.
std::vector<TTranslationRow> ParseTranslationTable(std::string_view text);
