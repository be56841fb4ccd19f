// A typed number read back from a box or asked in an input box, through the
// one check of typed values (Typed.h); a refusal says so in a message box
// ("Not taken for <box>: ..."), through the dialog layer.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "shell/lib/Typed.h"

// Whether text is a number that range takes (value receives it); false,
// after the message naming the box and what it takes, when it is not.
bool TypedAccepted(std::string_view text, const TypedRange& range, double& value);

// Asks prompt in an input box with the title and initial text until the
// answer is empty or blank, Cancel included (nullopt), or a number that range takes
// (its value, rounded where the range is whole). A refused answer is named
// in a message and the question is asked again.
std::optional<double> AskTyped(const std::string& prompt, const std::string& title,
                               const std::string& initial, const TypedRange& range);

// A prompt as the name of its box in messages: without the blanks and the
// colon at its end ("Max-nr TL cards:" names "Max-nr TL cards"), a line
// break read as a blank.
std::string PromptName(std::string_view prompt);
