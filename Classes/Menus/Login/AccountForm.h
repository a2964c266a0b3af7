#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Text;
class TextField;
}  // namespace engine

class RALoginCallbacks;

/// What the three account forms share: a panel from a layout file, with a back button, text fields, a button
/// that sends them, and a label for what went wrong.
class AccountForm : public engine::Layer {
public:
    /// The back button has closed a form.
    static constexpr char kClosedNotif[] = "PopupRemoved";

    void showError(std::string text);
    /// Good news, in the place of the errors.
    void showConfirmation(std::string text);

    /// Not owned.
    RALoginCallbacks* delegate = nullptr;

protected:
    /// False when the file cannot be used. The find and bind functions then look among the panel's children.
    bool load(std::string file, std::string_view panelName);
    /// Whether the layout had every node that was looked for. A form's init() ends with this.
    bool isComplete() const { return complete; }

    /// Null, and the form incomplete, when there is no such node.
    engine::Text* findText(std::string_view boxName, std::string_view name);
    engine::TextField* findField(std::string_view boxName, std::string_view name);
    void outlineText(std::string_view name);
    void bindButton(std::string_view name, std::function<void()> onClick);
    /// The Enter key, in any field, does the same as this button. There is a delegate when it is called.
    void bindSubmitButton(std::string_view name, std::function<void()> onSubmit);

    /// Shows the first thing that is wrong with them, if anything is.
    bool checkCredentials(const std::string& email, const std::string& password);
    void clearError();
    /// Removes the form, and tells the login screen what comes next.
    void close(std::string_view notification);

    void onEnter() override;

private:
    template <class T>
    T* find(const engine::Node* parent, std::string_view name);
    void onBackButtonPressed() { close(kClosedNotif); }
    void submit();
    void showMessage(std::string text, engine::Color color);

    std::string layoutFile;
    engine::Node* panel = nullptr;
    engine::Text* errorLabel = nullptr;
    std::vector<engine::TextField*> fields;
    std::function<void()> submitHandler;
    bool complete = true;
};
