// skills_card: a class with two base classes.
//
// ZorimbaTech (a person, named by the family name) inherits from Coding and from Graphics at
// once, and onyeshaKazi ("show work" in Swahili) uses a member of each. Notice the order of the
// bases, Coding first: it is the order in which the parts are built, and the reverse of the
// order in which they are torn down (try build-order).
//
// The output is Swahili. In English: "on one hand I use C++ to write systems" and "on the other
// hand I use Adobe Photoshop to make logos".
//
// Try: ./run --try skills_card lists changes to make, and what each does.
// Make: ./run --make skills_card sets a task of your own, and checks it.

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
    // It only reads what it inherited, so it could be const (try add-const); it is left plain
    // so that inheritance stays the one idea on the page.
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
