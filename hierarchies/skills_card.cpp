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
// Try (./run --try skills_card ID makes the change in a copy and runs it):
//   same-name: rename Graphics's member graphicsTool to codingTool, in onyeshaKazi too. It no
//     longer compiles: both bases now have a codingTool, so the plain name is ambiguous;
//     Coding::codingTool or Graphics::codingTool would say which one is meant.
//   add-const: mark onyeshaKazi const. It compiles and prints the same: the function only reads,
//     so the promise holds.
//   build-order: give Coding and Graphics a constructor and a destructor that print their
//     names. Coding and Graphics come before the two lines, ~Graphics and ~Coding after them:
//     the bases are built in the order they are listed, and torn down in the reverse order.
//
// Make (./run --make skills_card ID makes it in a copy of your own, then checks it):
//   third-base: add a third skill, a base class Writing with a protected std::string
//     writingTool, "Markdown", as the other two hold theirs, and list it after Graphics among
//     ZorimbaTech's bases. onyeshaKazi writes a third line with it ("I also use Markdown to
//     write documents"):
//       Mimi huku natumia: C++ kuandika mifumo.
//       Na huku natumia: Adobe Photoshop kutengeneza Logo.
//       Pia natumia: Markdown kuandika nyaraka.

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
