#pragma once
// Decoders of the messages about the match as a whole: status, score, rules, video-challenge
// reasons. They write the match state and run on the user-interface thread.

#include <cstdint>
#include <string>

// SET_MATCHSTATUS: the status code, and the number that goes with "2" and "5".
void DecodeMatchStatus(const std::string& content1, const std::string& content2);
// SET_CURRENT_SCORE: "sets won;points;serve" of team "1" and of team "2".
void DecodeScore(const std::string& content1, const std::string& content2);
// SET_FOREIGN_RULES: "minimum without libero;minimum with national libero;apply" and "N".
void DecodeForeignRules(const std::string& content1, const std::string& content2);
// SET_RULES: records "name;value" separated by U+000B.
void DecodeRules(const std::string& content1);
// SET_VC_REASONS and, hex-coded, SET_VC_REASONS_UNICODE. Throws THexDecodeError.
void DecodeVCReasons(const std::string& content1, const std::string& content2, bool hexCoded);
// UPDATE_CHALLENGE_TYPE: the team in content1, the reason code in content2.
void DecodeChallengeTypeUpdate(const std::string& content1, const std::string& content2);

// The text of the first reason whose code is code; "Other" when none has it.
std::string GetVCReasonText(std::int32_t code);

// A request time written as a day count with "." or ",": milliseconds since 1970-01-01.
// A text that is no number, or a day count outside the calendar (years 1 to 9999), reads as
// day count 0.
double ParseRequestTime(const std::string& text);
