// staff_roster's task manager, with a team the sample does not show: a Manager reached through
// Person::printPeople alone, and one first in the list.
#include "driver.h"

namespace lessons_check {

const Driver drivers[] = {
    {"another-team",
     [] {
         Manager manager("Asha", "Kimaro", "research", 12);
         std::vector<Person*> people{&manager};
         Person::printPeople(people);
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
