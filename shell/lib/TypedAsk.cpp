/*
 * Reads a number out of typed text. AskTyped passes each answer to TypedAccepted, whose false
 * return, given after its message, starts the next round.
 */
#include "shell/lib/TypedAsk.h"

#include "platform/core/Dialogs.h"

bool TypedAccepted(std::string_view text, const TypedRange& range, double& value) {
    if (TypedTakes(text, range, value)) return true;
    platform::MsgBox(NotTakenText(text, range), platform::MbExclamation);
    return false;
}

std::optional<double> AskTyped(const std::string& prompt, const std::string& title,
                               const std::string& initial, const TypedRange& range) {
    for (;;) {
        const std::string answer = platform::InputBox(prompt, title, initial);
        double value = 0;
        // Tested before the number check, so that leaving the box ends the loop without a refusal
        // message.
        if (answer.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
        if (TypedAccepted(answer, range, value)) return value;
    }
}

std::string PromptName(std::string_view prompt) {
    std::string name(prompt);
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    // With nothing but blanks and colons the name is empty.
    const auto end = name.find_last_not_of(" :");
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}
