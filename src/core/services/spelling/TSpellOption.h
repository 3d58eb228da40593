// TSpellOption.h: the checker's option bits and the statuses of a verification.
// The numbers are stored in the settings ("orto") and compared by the hosts, so
// they never change.
#pragma once

#include <cstdint>

namespace quor {

enum TSpellOption : std::uint16_t {
    spoSuggestFromUserDict = 1,
    spoIgnoreAllCaps = 2,
    spoIgnoreMixedDigits = 4,
    spoIgnoreRomanNumerals = 8,
    spoFindUncappedSentences = 16,
    spoFindMissingSpaces = 32,
    spoFindRepeatWord = 64,
    spoFindExtraSpaces = 128,
    spoFindSpacesBeforePunc = 256,   // accepted, reports nothing of its own
    spoFindSpacesAfterPunc = 512,    // accepted, reports nothing of its own
    spoRateSuggestions = 1024,       // suggestions always come best first
    spoFindInitialNumerals = 2048,
};

constexpr std::uint16_t kDefaultSpellOptions = 15;

// Status of one verification.
enum SpellStatus : int {
    kSpellOk = 0,
    kSpellUnknownWord = 1,
    kSpellChangeAlways = 2,   // the replacement comes with the finding
    kSpellChangeOnce = 3,     // the replacement comes with the finding
    kSpellNoSentenceCap = 10,
    kSpellRepeatedWord = 11,
    kSpellExtraSpaces = 12,
    kSpellMissingSpace = 13,
    kSpellInitialNumeral = 14,
};

// What the caller knows about the text it hands to a verification.
enum class SpellState : int {
    NoInformation = 0,   // somewhere inside a sentence
    Continues = 1,       // goes on right after the previous verification's finding
    StartsSentence = 2,
};

} // namespace quor
