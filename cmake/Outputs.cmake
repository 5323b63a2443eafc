# What the quiz, the teller and the game write again and again, set once for the tables of
# experiments (experiments/CMakeLists.txt) and tasks (tasks/CMakeLists.txt), which include this.

# The four question blocks and the result banner, which every run of the quiz writes.
set(quiz_question_1 "***********************\n\
1. What year was c++ created: \n\
***********************\n\
A. 1969\nB.1975\nC.1985\nD.1989\n")
set(quiz_question_2 "***********************\n\
2.Who is invested c++?: \n\
***********************\n\
A.Piet Klimmert\nB.Eskil Marrowby\nC.Owen Tallisker\nD.Dirk Vollenhaus\n")
set(quiz_question_3 "***********************\n\
3.What is the predecessor of c++?: \n\
***********************\n\
A.c\nB.c+\nC--\nD.B++\n")
set(quiz_question_4 "***********************\n\
4.Is the Earth flat?: \n\
***********************\n\
A.yes\nB.no\nC.sometimes\nD.What's Earth?\n")
set(quiz_result "********************\n       RESULT      \n********************\n")

# The menu, which the teller writes before every choice.
set(teller_menu "***************\n\n\
Enter your choice :\n\
***************\n\n\
1. show Balance\n2. Deposit Money\n3. withdraw Money\n4. Exit\n")

# The title, and the menu that the game writes before every read of a move.
set(game_title "Rock-paper-scissors Game!\n")
set(game_menu "Choose one of the following\n************************\n\
'r' for rock\n'p' for paper\n's' for scissors\n")
