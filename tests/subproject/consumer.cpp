#include <quarn/engine.h>

#include <iostream>
#include <string>
#include <variant>

int main() {
    const auto result = quarn::RunCommand(quarn::defaultWindowContent());
    const auto* field = std::get_if<quarn::ResultField>(&result);
    if (field == nullptr || field->text().substr(0, 15) != "There are 7,776") {
        std::cerr << "unexpected result\n";
        return 1;
    }
    std::cout << "the engine works as a subproject\n";
    return 0;
}
