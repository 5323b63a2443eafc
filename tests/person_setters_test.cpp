// Person of person_setters, called directly.
#include <string>

#include <gtest/gtest.h>

#define main person_setters_main
#include "records/person_setters.cpp"
#undef main

namespace {

TEST(PersonSetters, FullNameOfWhatHasBeenSet) {
    Person person;
    // Names not yet set read as empty, which leaves only the joining blank.
    EXPECT_EQ(person.getFullName(), " ");
    person.setFirstName("Ada");
    EXPECT_EQ(person.getFullName(), "Ada ");

    Person lastOnly;
    lastOnly.setLastName("Byron");
    EXPECT_EQ(lastOnly.getFullName(), " Byron");
}

TEST(PersonSetters, ASetterKeepsItsOwnCopyOfTheLastValue) {
    Person person;
    std::string name = "Ada";
    person.setFirstName(name);
    person.setLastName("Lovelace");
    person.setLastName("Byron");
    // If the person only referred to the caller's string, this change would show up in the full
    // name below.
    name = "changed";
    EXPECT_EQ(person.getFullName(), "Ada Byron");
}

}  // namespace
