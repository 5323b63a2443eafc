// skills_card: a class with two base classes.
//
// ZorimbaTech (a person, named by the family name) inherits from Coding and from Graphics at
// once, and onyeshaKazi ("show work" in Swahili) uses a member of each. Notice the order of the
// bases, Coding first: it is the order in which the parts are built, and the reverse of the
// order in which they are torn down.
//
// The output is Swahili. In English: "on one hand I use C++ to write systems" and "on the other
// hand I use Adobe Photoshop to make logos".

#include <iostream>
#include <string>

class Coding {
protected:
    std::string codingTool = "C++";
};

class Graphics {
protected:
    std::string graphicsTool = "Adobe Photoshop";
};

class ZorimbaTech : public Coding, public Graphics {
public:
    // Not const, though it changes nothing: it keeps the plain signature of the exercise.
    void onyeshaKazi() {
        std::cout << "Mimi huku natumia: " << codingTool << " kuandika mifumo." << std::endl;
        std::cout << "Na huku natumia: " << graphicsTool << " kutengeneza Logo." << std::endl;
    }
};

int main() {
    ZorimbaTech zorimba;
    zorimba.onyeshaKazi();
    return 0;
}
